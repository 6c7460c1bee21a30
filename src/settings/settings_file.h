#pragma once

#include "platform/ini_file.h"

// The settings file as the program reads it. One that cannot hold settings (a FIFO, a device, a
// folder, a file larger than 1 MB) is not read: the defaults apply and a message says so, and
// the next "&Save" puts a proper settings file in its place.
platform::IniFile readSettingsFile();
