// A PDF document opened through the shell-open routine shows in the renderer's page viewer,
// page by page, without the desktop's program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <unistd.h>

#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/qt/QtDriver.h"
#include "platform/report/Report.h"

namespace {

TEST(QtViewer, APdfOpenedShowsInThePageViewer) {
    qt::QtDriver qt;
    qt::installPageViewer();
    report::Document doc;
    // Only the first of the two pages gets an element; the empty second one must still count for
    // the label to read "Página 1 de 2".
    doc.pages.resize(2);
    report::Element e;
    e.text = "DANFE";
    e.x = 10;
    e.y = 10;
    e.w = 60;
    e.h = 6;
    doc.pages[0].elements.push_back(e);
    // The process id keeps test processes running at the same time from sharing one file.
    const auto pdf = std::filesystem::temp_directory_path() / ("danfe-" + std::to_string(::getpid()) + ".pdf");
    qt::writeReportPdf(doc, pdf.string());
    std::vector<std::string> desktop;
    // Records the program of any launch and reports failure, so a fall back to the desktop leaves
    // an entry in the list checked at the end.
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        desktop.push_back(argv.front());
        return false;
    });
    QString titulo, pagina;
    // Queued before openFile, since the title and page label it captures are compared once that
    // call has returned.
    qt.onNextDialog([&](QWidget* d) {
        titulo = d->windowTitle();
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().startsWith("Página")) pagina = l->text();
        qobject_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(files::openFile(pdf));
    // The launcher captures the local vector by reference, so it is replaced before that vector
    // goes out of scope.
    files::setShellLauncher({});
    files::setFileViewer({});
    std::filesystem::remove(pdf);
    EXPECT_EQ(titulo.toStdString(), pdf.filename().string());
    EXPECT_EQ(pagina, "Página 1 de 2");
    EXPECT_TRUE(desktop.empty());
    EXPECT_FALSE(qt.dialogsPending());
}

} // namespace
