// What Qt itself says reaches the program's log (its standard error) only where it is worth
// reading: the offscreen platform's list of what it cannot do, and the runtime folder it
// falls back on, stay out; a real warning still comes through.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/qt/QtDriver.h"

TEST(QtMessages, TheOffscreenPlatformsNoiseStaysOutOfTheLogAndRealWarningsStay) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string arquivo = (std::filesystem::temp_directory_path() / "stderr.txt").string();
    std::fflush(stderr);
    const int salvo = ::dup(2);
    const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);

    qt::ensureWidgetApplication();
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    {
        QWidget w;
        w.setMinimumSize(200, 100);
        w.show();
        w.setMaximumSize(800, 600);
        w.raise();
        w.activateWindow();
        QCoreApplication::processEvents();
    }
    qWarning("Aviso de verdade: a impressora não respondeu");

    std::fflush(stderr);
    ::dup2(salvo, 2);
    ::close(salvo);
    std::ifstream in(arquivo);
    const std::string registro((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(registro.find("This plugin does not support"), std::string::npos) << registro;
    EXPECT_EQ(registro.find("XDG_RUNTIME_DIR"), std::string::npos) << registro;
    EXPECT_NE(registro.find("Aviso de verdade: a impressora não respondeu"), std::string::npos) << registro;
}
