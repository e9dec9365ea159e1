#pragma once
// The card apps whose notifications the live link takes, as the user lists them in the settings:
// app names as the phone shows them, separated by commas or line breaks. An app the list below
// knows goes with its issuer's number; any other is written "NAME=NUMBER". Its notifications then
// go into the volume as texts from that number, so the recognizer reads them as that issuer's.

#include <map>
#include <string>
#include <vector>

struct NotificationApps {
    std::map<std::string, std::string> senderOfApp; // app name -> the issuer's number
    std::vector<std::string> problems;              // one line per entry that was left out
    std::vector<std::string> refused;               // those entries as written
};

NotificationApps notificationAppsOf(const std::string& setting);

// The issuer's number of an app this program knows by its name; empty when it knows none.
std::string knownSenderOfApp(const std::string& appName);
