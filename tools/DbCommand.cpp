// quillet db init PATH: a new data.db from the schema built into the program.
// quillet db check PATH: tools/DbCheckCommand.cpp.
// quillet db formats PATH [classic|current]: the option of today's card texts in a data.db, as the
// book's settings show and store it ("최신 카드문자 형식 인식").
// quillet db notification-apps PATH [APPS]: the card apps whose notifications the live link takes.
// quillet db where: the folder, data.db and phone store QuilletBook and QuilletWatch use.

#include "msgstore/DeviceTable.h"
#include "parser/current/MessageFormats.h"
#include "phonesync/NotificationApps.h"
#include "platform/DataFolder.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DataFolderSetup.h"
#include "store/ExpenseDAO.h"
#include "tools/CommandRegistry.h"
#include "tools/DbCheckCommand.h"
#include "tools/StoreCommand.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

int initDatabase(const std::string& path)
{
    const std::u16string widePath = toUtf16(path);
    if (toUtf8(widePath) != path) {
        std::fprintf(stderr, "quillet db init: the path is not valid UTF-8\n");
        return 1;
    }
    std::string error;
    if (!createNewDatabase(widePath, error)) {
        std::fprintf(stderr, "quillet db init: %s\n", error.c_str());
        return 1;
    }
    std::printf("made %s\n", path.c_str());
    return 0;
}

int todaysFormats(const std::string& path, const std::string& value)
{
    return withDataDb("db formats", path, false, [&](ExpenseDAO& store) {
        if (!value.empty() && !store.modifyTodaysFormats(formatsFromName(value) == MessageFormats::Current))
            return commandFailure("db formats", path + ": the option could not be stored (is the file read-only?)");
        const MessageFormats stored = store.getTodaysFormats() ? MessageFormats::Current : MessageFormats::Classic;
        std::printf("%s\n", std::string(formatsName(stored)).c_str());
        return 0;
    });
}

// An empty APPS turns the route off; a list with an entry the link could not use is refused whole,
// so the stored setting is always one the link takes as it stands.
int notificationApps(const std::string& path, const std::optional<std::string>& value)
{
    if (value) {
        const NotificationApps apps = notificationAppsOf(*value);
        for (const std::string& problem : apps.problems)
            std::fprintf(stderr, "quillet db notification-apps: %s\n", problem.c_str());
        if (!apps.problems.empty())
            return 1;
    }
    return withDataDb("db notification-apps", path, false, [&](ExpenseDAO& store) {
        if (value && !store.modifyNotificationApps(toUtf16(*value)))
            return commandFailure("db notification-apps",
                                  path + ": the setting could not be stored (is the file read-only?)");
        const std::string stored = toUtf8(store.getNotificationApps());
        std::printf("%s\n", stored.empty() ? "(none: notifications are not taken)" : stored.c_str());
        return 0;
    });
}

// The files a backup takes, as the programs find them; the data folder is made ready first, as the
// book makes it on its first start, so the paths printed are there. A data.db that cannot be used
// is said, and its phone store is then unknown.
int whereData()
{
    const std::string database = programsDataDb();
    ConfigurationRecord configuration{};
    configuration.deviceType = -1;
    withDataDb("db where", database, false, [&configuration](ExpenseDAO& store) {
        store.getConfiguration(configuration);
        return 0;
    });
    const DeviceModel* device = deviceModelAt(configuration.deviceType);
    std::printf("folder\t%s\n", toUtf8(dataFolder().path).c_str());
    std::printf("data.db\t%s\n", database.c_str());
    if (device)
        std::printf("phone store\t%s\n", toUtf8(hostPathOf(textOf(device->volumePath))).c_str());
    else
        std::printf("phone store\t(data.db names no phone model the programs know)\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* db = app.add_subcommand("db", "Make data.db, say where the programs keep it, or show or set its settings");
    db->require_subcommand(1);
    CLI::App* init = db->add_subcommand(
        "init", "Make a new data.db (tables expense and configuration with its one row, today's card texts on) at PATH.\n"
                "An existing file is never touched: the command then fails.");
    auto path = std::make_shared<std::string>();
    init->add_option("PATH", *path, "the file to make")->required();
    init->callback([path] { commandExitStatus() = initDatabase(*path); });
    addDbCheckCommand(*db);

    CLI::App* where = db->add_subcommand(
        "where", "Print the folder, data.db and phone store QuilletBook and QuilletWatch use (tab-separated\n"
                 "name and path): beside the programs when their folder holds a data.db, else\n"
                 "$XDG_DATA_HOME/quillet (~/.local/share/quillet), made on first use. Back up the folder.");
    where->callback([] { commandExitStatus() = whereData(); });

    CLI::App* formats = db->add_subcommand(
        "formats", "Show (no VALUE) or set the card-text formats QuilletWatch and QuilletBook recognise:\n"
                   "classic (the 2010 texts only) or current (also the texts issuers send today), the\n"
                   "settings' \"최신 카드문자 형식 인식\". Prints the stored value.");
    auto formatsPath = std::make_shared<std::string>();
    auto formatsValue = std::make_shared<std::string>();
    formats->add_option("PATH", *formatsPath, "the data.db")->required();
    formats->add_option("VALUE", *formatsValue, "classic or current")->check(CLI::IsMember({"classic", "current"}));
    formats->callback([formatsPath, formatsValue] {
        commandExitStatus() = todaysFormats(*formatsPath, *formatsValue);
    });

    CLI::App* apps = db->add_subcommand(
        "notification-apps",
        "Show (no APPS) or set the card apps whose notifications `quillet phone link --db PATH` writes as\n"
        "texts from their issuer: app names as the phone shows them, separated by commas (KB Pay, 신한 SOL페이,\n"
        "현대카드, 삼성카드, 디지로카, 하나Pay, 우리WON카드, NH pay, 페이북, 씨티카드, JB카드, ...), another app as\n"
        "NAME=NUMBER. An empty APPS (\"\") turns it off, as it is by default. Prints the stored value.");
    auto appsPath = std::make_shared<std::string>();
    auto appsValue = std::make_shared<std::optional<std::string>>();
    apps->add_option("PATH", *appsPath, "the data.db")->required();
    apps->add_option("APPS", *appsValue, "the apps, comma-separated");
    apps->callback([appsPath, appsValue] { commandExitStatus() = notificationApps(*appsPath, *appsValue); });
});

} // namespace
