// quillet db check PATH: whether a file can serve as data.db, whether it or the phone store beside it
// can be read by other users, and which expenses came from one message twice (stored by programs
// racing each other before the store decided inside its write), so that the user can delete the
// extra ones. The check only reads; it waits for a program storing at the same moment.

#include "tools/DbCheckCommand.h"

#include "msgstore/DeviceTable.h"
#include "platform/FixedText.h"
#include "platform/PrivateFiles.h"
#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {


// "PATH: readable by other users (mode 0644)" when it is; true when it was said.
bool saidOpenToOthers(const std::filesystem::path& path)
{
    if (!openToOthers(path))
        return false;
    struct stat status {};
    ::stat(path.c_str(), &status);
    std::printf("open to other users: %s (mode %04o); `chmod %s` makes it private\n", path.c_str(),
                static_cast<unsigned>(status.st_mode & 07777),
                std::filesystem::is_directory(path) ? "700" : "600");
    return true;
}

// The phone store the configuration names, and its folders up to data.db's own, as the programs beside
// data.db find them.
bool saidPhoneStoreOpenToOthers(ExpenseDAO& store, const std::filesystem::path& database)
{
    ConfigurationRecord configuration{};
    configuration.deviceType = -1;
    store.getConfiguration(configuration);
    const DeviceModel* device = deviceModelAt(configuration.deviceType);
    if (!device)
        return false;
    const std::filesystem::path folder = database.parent_path().empty() ? "." : database.parent_path();
    std::u16string relative(textOf(device->volumePath));
    for (char16_t& c : relative)
        if (c == u'\\')
            c = u'/';
    while (!relative.empty() && relative.front() == u'/')
        relative.erase(0, 1);
    const std::filesystem::path volume = folder / toUtf8(relative);
    if (!std::filesystem::exists(volume))
        return false;
    bool said = false;
    for (std::filesystem::path part = volume; part != folder && !part.empty(); part = part.parent_path())
        said = saidOpenToOthers(part) || said;
    return said;
}

int checkDatabase(const std::string& path)
{
    return withDataDb({"db check", path, false, false}, [&path](ExpenseDAO& store) {
        bool found = saidOpenToOthers(path);
        found = saidPhoneStoreOpenToOthers(store, path) || found;
        const std::optional<std::vector<SharedMessage>> shared = store.getSharedMessages();
        if (!shared)
            return commandFailure("db check", path + ": the origins of its expenses could not be read");
        for (const SharedMessage& message : *shared) {
            std::string ids;
            for (const std::int32_t id : message.expenseIds)
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
            std::printf("stored twice: expenses %s from one message (%s, %s): %s\n", ids.c_str(),
                        toUtf8(message.receivedAt).c_str(), toUtf8(message.sender).c_str(),
                        toUtf8(message.message).c_str());
        }
        if (!shared->empty())
            std::printf(
                "keep one expense of each message; `quillet expenses delete --db %s ID` moves another to the trash\n",
                path.c_str());
        found = found || !shared->empty();
        if (!found)
            std::printf("%s: ok\n", path.c_str());
        return found ? 1 : 0;
    });
}

} // namespace

void addDbCheckCommand(CLI::App& db)
{
    CLI::App* check = db.add_subcommand(
        "check", "Check that PATH can serve as data.db, say when it or the phone store beside it can be\n"
                 "read by other users, and list the expenses that came from one message twice (stored by\n"
                 "programs racing each other in an older version). Reads only; waits for a program that is\n"
                 "storing at the same moment. Exit status: 0 when nothing was found, 1 otherwise.");
    auto path = std::make_shared<std::string>();
    check->add_option("PATH", *path, "the data.db")->required();
    check->callback([path] { commandExitStatus() = checkDatabase(*path); });
}
