/*
 * Loads the settings file and, when the loader gives a reason for refusing it, shows that reason
 * in a message before returning the loader's result.
 */
#include "settings/settings_file.h"

#include "platform/message_box.h"

#include <QCoreApplication>

platform::IniFile readSettingsFile() {
    const QString path = platform::settingsFilePath();
    QString refusal;
    platform::IniFile ini = platform::IniFile::load(path, &refusal);
    // The two-argument arg() fills both places in one pass, so a path that contains %2 stays
    // intact.
    if (!refusal.isEmpty())
        platform::MsgBox(
            QCoreApplication::translate("Settings", "The settings file \"%1\" was not read: %2.\r\n"
                                                    "The default settings are used; saving the "
                                                    "settings replaces the file.")
                .arg(path, refusal),
            platform::Msg::Exclamation);
    return ini;
}
