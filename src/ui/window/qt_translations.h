// Qt's own Japanese for its standard dialogs (save, open, print, colour, questions), so that
// they speak the window's language whatever the locale.
#pragma once

class QCoreApplication;

namespace goldspiral {

// Loads Qt's Japanese translations from Qt's translations folder and installs them in the
// application; false where they are not installed (the dialogs then stay in English).
bool installQtTranslations(QCoreApplication& app);

}  // namespace goldspiral
