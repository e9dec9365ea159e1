#pragma once
// Inside volume/: the notification watches that open databases hold (EdbNotifications.h).

#include "volume/EdbVolumeFile.h"
#include "volume/EmbeddedDatabase.h"

#include <string>

// Starts announcing the changes that follow in one database of a volume. Gives the watch's number,
// or 0 (and the error) when the request is not usable or the folder cannot be watched.
int startNotificationWatch(const std::string& volumeHostPath, VolumeConnection connection, EdbVolumeId volume,
                           std::int64_t databaseId, const EdbNotifyRequest& request, int& error);

void stopNotificationWatch(int watch);
