#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvel {

// The ".kvd" file type on a freedesktop desktop: a MIME type and a desktop
// entry that opens such a file with the program, in the user's data folder.
// An association of ".kvd" that is not ours is never overwritten or removed.
class FileTypeRegistration {
public:
    static constexpr const char* kMimeType = "application/x-morvant.inv.file";
    static constexpr const char* kEntryName = "Morvant.INV.file";
    static constexpr const char* kDescription = "Selvane Parameter data";

    struct Paths {
        QString dataHome;       // $XDG_DATA_HOME, e.g. ~/.local/share
        QStringList dataDirs;   // $XDG_DATA_DIRS: other programs' MIME types live there too
        QString configHome;     // $XDG_CONFIG_HOME: mimeapps.list
    };
    static Paths userPaths();

    // Run after a change so that file managers notice it (the update tools of
    // the MIME and desktop databases); the argument is the changed folder.
    using Notifier = std::function<void(const QString& mimeDir, const QString& applicationsDir)>;
    static Notifier systemNotifier();

    FileTypeRegistration(Paths paths, QString programPath, Notifier notifier = {});

    enum class Outcome {
        Registered,       // our files were written
        Unregistered,     // our files were removed
        LeftAlone,        // ".kvd" belongs to another program, or nothing was to be done
        Failed,           // a file could not be written
    };

    // The option "Regist file-type" switched on or off (at start and on each click).
    Outcome apply(bool registerType);
    Outcome registerType();
    Outcome unregisterType();

    // Whether ".kvd" already has a MIME type, ours or another program's.
    bool kvdAssociated() const;
    bool ownedByUs() const;
    // The program another association of ".kvd" names, for the log; empty when none.
    QString foreignMimeType() const;

    QString mimePackageFile() const;
    QString desktopFile() const;
    QString mimeAppsFile() const;

    static QString mimePackageXml();
    QString desktopEntry() const;

private:
    [[nodiscard]] bool writeDefaultApplication();
    [[nodiscard]] bool removeDefaultApplication();
    void notify();

    Paths m_paths;
    QString m_programPath;
    Notifier m_notifier;
};

} // namespace tarvel
