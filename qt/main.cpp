#include <exception>

#include "Application.h"
#include "Unit1.h"
#include "form/form_texts.h"
#include "platform/decimal_separator.h"
#include "platform/output_file.h"

// Reads no argument of its own: a file named on the command line is not opened.
int main(int argc, char** argv) {
    Application application(argc, argv);
    application.setTitle(ostrivel::kApplicationTitle);
    ostrivel::RemoveTemporaryOutputOnInterrupt("ostrivel");
    try {
        // The application object has set the user's locale: its decimal separator holds from now.
        TForm1 form(ostrivel::LocaleDecimalSeparator());
        application.setMainWindow(&form);
        form.show();
        Application::exec();
    } catch (const std::exception& error) {
        application.showError(error.what());
    } catch (...) {
        application.showError("");
    }
    return 0;
}
