// quillet phone link [VOLUME]: runs quillet-link, the program beside quillet that holds the live link
// (phonelink/, built on Qt's D-Bus module), in this process's place. quillet itself stays without
// Qt: every other command starts as fast as before, and a build without the Qt programs still has
// a full quillet, whose `phone link` then says that the link was not built.

#include "tools/PhoneLinkCommand.h"

#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"
#include "tools/CommandRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kDetails =
    "Keeps running beside QuilletWatch: every text message the phone receives, relayed by KDE Connect's\n"
    "daemon (kdeconnectd) over the session bus, is written into VOLUME as `quillet phone sync` writes a\n"
    "backup's (the same message never twice, whichever route brings it). A message newer than the volume's\n"
    "newest when the link started is announced, so a running QuilletWatch stores its card payment at once;\n"
    "older ones (history the phone sends when it connects) are written silently, for the import.\n"
    "Needs a phone paired in KDE Connect with its SMS plugin on. The link waits for the daemon, the phone\n"
    "and the session bus, and says so; SIGINT or SIGTERM ends it.\n"
    "With --db, the notifications of the card apps that data.db's settings name (`quillet db\n"
    "notification-apps`) are written too, as texts from their issuer's number; without, none are.\n"
    "Exit status: 0 when it ended cleanly, 1 when the volume could not be opened or a message could not\n"
    "be written.\n"
    "Without VOLUME it links into the phone store and data.db QuilletBook and QuilletWatch use (`quillet db\n"
    "where`), notifications included, as the login unit quillet-link.service does.";

int runLink(const std::string& volume, const std::string& database)
{
    const std::string program = toUtf8(modulePath(u"quillet-link"));
    const char* withDatabase[] = {program.c_str(), volume.c_str(), "--db", database.c_str(), nullptr};
    const char* volumeOnly[] = {program.c_str(), volume.c_str(), nullptr};
    const char* programsOwn[] = {program.c_str(), nullptr};
    const char* const* arguments = volume.empty() ? programsOwn : database.empty() ? volumeOnly : withDatabase;
    std::fflush(nullptr);
    ::execv(program.c_str(), const_cast<char* const*>(arguments));
    std::fprintf(stderr, "quillet phone link: cannot run %s (%s); it is built with the Qt programs\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}

} // namespace

void addPhoneLinkCommand(CLI::App& phone)
{
    auto volume = std::make_shared<std::string>();
    auto database = std::make_shared<std::string>();
    CLI::App* link = phone.add_subcommand(
        "link", "Write each text message a phone paired with KDE Connect receives into a volume, as it arrives");
    link->footer(kDetails);
    link->add_option("VOLUME", *volume, "The volume file (default: the programs' own phone store)");
    link->add_option("--db", *database, "The data.db whose settings name the card apps to take notifications of")
        ->needs(link->get_option("VOLUME"));
    link->callback([volume, database]() { commandExitStatus() = runLink(*volume, *database); });
}
