#include "link/PtySerialPort.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarvel {

bool PtySerialPort::isPseudoTerminal(const QString& device)
{
    struct stat st {};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned int maj = major(st.st_rdev);
    // Unix98 pty slaves use majors 136..143; the legacy BSD slaves major 3.
    return (maj >= 136 && maj <= 143) || maj == 3;
}

} // namespace tarvel
