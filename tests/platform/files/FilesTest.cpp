/*
 * Exercises folders, file I/O, settings, clipboard and shell launching, mostly on real files in a
 * TempDir made for each test. Where a result depends on the user's surroundings, an EnvVar points
 * the variable into that folder; it is declared after the TempDir, so the variable is put back
 * before the folder goes. The clipboard backend, shell launcher and file viewer are hooks set
 * through free functions. The tests plug in lambdas that capture their own locals by reference, so
 * each resets the hook with an empty value before those locals die.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "TempDir.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/PdfMerge.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"

namespace {

// Sets an environment variable for the scope of a test.
struct EnvVar {
    std::string name;
    std::string old;
    // Tells a variable that was not set from one set to the empty text: old is empty in both
    // cases, but only the first must be unset again at the end.
    bool had;
    EnvVar(std::string n, const std::string& value) : name(std::move(n)) {
        // getenv points into the environment itself, which setenv may change, so the value is
        // copied into old before the new one is set.
        const char* o = std::getenv(name.c_str());
        had = o != nullptr;
        if (o)
            old = o;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvVar() {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

} // namespace

TEST(Folders, FollowTheXdgVariables) {
    TempDir dir;
    EnvVar config("XDG_CONFIG_HOME", (dir.path / "cfg").string());
    EnvVar data("XDG_DATA_HOME", (dir.path / "data").string());
    EnvVar tmp("TMPDIR", (dir.path / "tmp").string());
    EXPECT_EQ(files::configFolder(), dir.path / "cfg");
    // TMPDIR is made to exist first. The folder expected is then a child named after the user id,
    // for example brenvo-1000 for uid 1000.
    std::filesystem::create_directories(dir.path / "tmp");
    EXPECT_EQ(files::tempFolder(), dir.path / "tmp" / ("brenvo-" + std::to_string(::getuid())));
    // The call must both answer the path and leave the folder created, as the next check shows.
    EXPECT_EQ(files::appDataFolder("Varquel"), dir.path / "data" / "Varquel");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "data" / "Varquel"));
    // A name that climbs out of the data folder is refused rather than joined to it.
    EXPECT_THROW(files::appDataFolder("../x"), files::FileError);
    // A second object on the same variable saves the cfg path as its old value. It is destroyed
    // before config, so the two restore in reverse order and the value from before the test comes
    // back.
    EnvVar relative("XDG_CONFIG_HOME", "relative/path");  // ignored as the XDG rules say
    // Only the last part is compared, since what stands before it depends on the home folder of
    // whoever runs the test.
    EXPECT_EQ(files::configFolder().filename(), ".config");
}

// Temporary files are the user's own, in a folder of the user's: 0700, made when missing, never
// one that is a link or another's (the shared folder held them 0644).
TEST(Folders, TheTemporaryFolderIsTheUsersOwn) {
    TempDir dir;
    EnvVar tmp("TMPDIR", dir.path.string());
    const auto propria = dir.path / ("brenvo-" + std::to_string(::getuid()));
    namespace fs = std::filesystem;
    // The mask leaves the nine rwx bits (0777), so a setuid, setgid or sticky bit would not
    // disturb the comparison.
    auto modo = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(files::tempFolder(), propria);
    EXPECT_EQ(modo(propria), fs::perms::owner_all);
    fs::permissions(propria, fs::perms::all);   // opened up: closed again when used
    EXPECT_EQ(files::tempFolder(), propria);
    EXPECT_EQ(modo(propria), fs::perms::owner_all);
    // a PDF written there is the user's alone; one elsewhere is left as it is
    for (const fs::path& f : {propria / "boleto.pdf", dir.path / "fora.pdf"}) {
        files::writeTextFile(f, "%PDF-1.4");
        // Both files start out as 0644, so any difference afterwards comes from
        // privateIfTemporary(): 0600 inside the folder, still 0644 outside it.
        fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        files::privateIfTemporary(f);
    }
    EXPECT_EQ(modo(propria / "boleto.pdf"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(modo(dir.path / "fora.pdf"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // the name taken by a link elsewhere: a folder of the process's own instead
    fs::remove_all(propria);
    // The link leads to a real directory that can be written to, so a check that merely followed
    // it would find nothing wrong; the link itself has to be noticed.
    fs::create_directories(dir.path / "alheia");
    fs::create_directory_symlink(dir.path / "alheia", propria);
    const fs::path outra = files::tempFolder();
    EXPECT_NE(outra, propria);
    EXPECT_EQ(outra.parent_path(), dir.path);
    EXPECT_EQ(modo(outra), fs::perms::owner_all);
    // modo() goes through status(), which follows links, so the mode check above cannot rule out a
    // link; is_symlink() looks at the entry itself.
    EXPECT_FALSE(fs::is_symlink(outra));
}

TEST(Folders, FileNameHelpers) {
    EXPECT_EQ(files::safeFileName("NF 1/2"), "NF 1-2");
    // Each of the eight forbidden characters becomes one dash, and the letters between them stay.
    EXPECT_EQ(files::safeFileName("a\"b*c:d<e>f?g\\h|i"), "a-b-c-d-e-f-g-h-i");
    // Characters are dropped here, not replaced. The punctuation goes and so do "ç" and "Ç", while
    // "ã" and the space stay: "Ação!" becomes "Aão".
    EXPECT_EQ(files::removeInvalidChars("Ação! <Çx>: ok?"), "Aão x ok");
    for (auto bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(files::isPlainFileName(bad)) << bad;
    // Only the exact names "." and ".." are refused; a longer name may begin with dots.
    EXPECT_TRUE(files::isPlainFileName("..nota.pdf"));
}

TEST(FileIO, BytesRoundTripAndFailuresLeaveNothing) {
    TempDir dir;
    // The zeros, one of them at the very start, would cut the content short if it were handled
    // anywhere as C text.
    files::Bytes bytes = {0, 1, 2, 0xFF, 0, 'x'};
    files::writeFile(dir.path / "b.bin", bytes);
    EXPECT_EQ(files::readFile(dir.path / "b.bin"), bytes);
    // Four bytes over the former six: a write that did not replace the whole file would leave the
    // last two behind.
    files::writeTextFile(dir.path / "b.bin", "novo");
    EXPECT_EQ(files::readTextFile(dir.path / "b.bin"), "novo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);  // no temporary left

    EXPECT_THROW(files::readFile(dir.path / "missing"), files::FileError);
    // The parent folder is missing, and writeFile() must report that instead of creating it.
    EXPECT_THROW(files::writeFile(dir.path / "no" / "dir.bin", bytes), files::FileError);
}

// What a clerk reads when a file cannot be used: Portuguese, the file named.
TEST(FileIO, FailuresSpeakPortugueseAndNameTheFile) {
    TempDir dir;
    // The last case builds Settings without a path, so the config folder is moved away from the
    // user's own.
    EnvVar config("XDG_CONFIG_HOME", (dir.path / "cfg").string());
    files::writeTextFile(dir.path / "ruim.pdf", "não é PDF");
    const std::string ausente = (dir.path / "ausente.txt").string();
    struct Caso {
        const char* quando;
        std::function<void()> faz;
        // Just the beginning of the message is fixed; some messages go on with a path or a reason.
        std::string inicio;
    };
    // The "merged name" case passes a damaged PDF together with a bad name and expects the
    // complaint about the name, so the name has to be checked before the inputs are read.
    const Caso casos[] = {
        {"read", [&] { files::readTextFile(ausente); }, "Não foi possível abrir " + ausente},
        {"write", [&] { files::writeTextFile(dir.path / "nao" / "existe.txt", "x"); }, "Não foi possível gravar "},
        {"merge nothing", [&] { files::mergePdf({}, dir.path / "saida.pdf"); }, "Nenhum arquivo PDF para juntar"},
        {"merge a damaged PDF", [&] { files::mergePdf({dir.path / "ruim.pdf"}, dir.path / "saida.pdf"); },
         "Não foi possível ler o PDF "},
        {"page count", [&] { files::pdfPageCount(dir.path / "ruim.pdf"); }, "Não foi possível ler o PDF "},
        {"merged name", [&] { files::mergePdfToTemp({dir.path / "ruim.pdf"}, "../fora.pdf"); }, "Nome de arquivo inválido: "},
        {"setting name", [&] { files::Settings().writeString("Software\\Varquel", "a=b", "x"); },
         "Nome do valor de configuração inválido: a=b"},
    };
    for (const Caso& c : casos) {
        try {
            // A case that returns without throwing is recorded as a failure and the loop goes on;
            // an exception of another type leaves the test.
            c.faz();
            ADD_FAILURE() << c.quando;
        } catch (const files::FileError& e) {
            // With start position 0, rfind can match at the beginning only, so 0 means "starts
            // with" and anything else is npos.
            EXPECT_EQ(std::string(e.what()).rfind(c.inicio, 0), 0u) << c.quando << ": " << e.what();
        }
    }
}

TEST(Settings, RegistryKeyValuesPersistInTheIniFile) {
    TempDir dir;
    const std::string key = "Software\\Varquel\\preferencias\\NotaEntradaImportacaoXML";
    {
        // The folder "sub" does not exist yet and has to be made by the writes. This object ends
        // with the block, so the one created after it can know the values only from the file.
        files::Settings s(dir.path / "sub" / "registry.ini");
        EXPECT_FALSE(s.keyExists(key));
        EXPECT_EQ(s.readString(key, "UltimaPasta", "padrão"), "padrão");
        // The value holds a backslash and a line break. Written raw, the break would put "linha 2"
        // on a line of its own, so the text must be escaped on writing and restored on reading.
        s.writeString(key, "UltimaPasta", "/home/u/XML\\NFe\nlinha 2");
        s.writeInteger(key, "TipoImportacao", 2);
        s.writeBool(key, "Pesquisar", true);
        // The same value name under another key must stay a separate value.
        s.writeString("Outra", "UltimaPasta", "x");
        s.writeInteger(key, "tipoimportacao", 3);  // same value, other letter case
    }
    files::Settings s(dir.path / "sub" / "registry.ini");
    EXPECT_TRUE(s.keyExists(key));
    EXPECT_TRUE(s.keyExists("SOFTWARE\\varquel\\PREFERENCIAS\\notaentradaimportacaoxml"));
    EXPECT_EQ(s.readString(key, "ultimapasta"), "/home/u/XML\\NFe\nlinha 2");
    EXPECT_EQ(s.readInteger(key, "TipoImportacao"), 3);
    EXPECT_TRUE(s.readBool(key, "Pesquisar"));
    EXPECT_EQ(s.readString("Outra", "UltimaPasta"), "x");
    // The names come in the order of their first writing and keep that first spelling: the later
    // write to "tipoimportacao" changed the value to 3 but neither the name nor its place.
    EXPECT_EQ(s.valueNames(key), (std::vector<std::string>{"UltimaPasta", "TipoImportacao", "Pesquisar"}));
    // Text that is no number throws instead of giving the default.
    EXPECT_THROW(s.readInteger(key, "UltimaPasta"), rtl::ConvertError);
    s.deleteValue(key, "Pesquisar");
    EXPECT_FALSE(s.valueExists(key, "Pesquisar"));
    // An "=" inside a name would move the point where the value begins, and "]" with a line break
    // would end the section header early, so neither reaches the file.
    EXPECT_THROW(s.writeString(key, "a=b", "x"), files::FileError);
    EXPECT_THROW(s.writeString("a]\n[b", "n", "x"), files::FileError);

    std::string text = files::readTextFile(dir.path / "sub" / "registry.ini");
    EXPECT_NE(text.find("[" + key + "]\n"), std::string::npos);
    EXPECT_NE(text.find("TipoImportacao=3\n"), std::string::npos);
}

TEST(Settings, DefaultFileIsUnderTheConfigFolder) {
    TempDir dir;
    EnvVar config("XDG_CONFIG_HOME", dir.path.string());
    files::Settings s;
    s.writeString("K", "V", "1");
    // Checked while s is still alive, so the write itself must have reached the disk.
    EXPECT_TRUE(std::filesystem::exists(dir.path / "Brenvo" / "registry.ini"));
}

TEST(Settings, TheFileIsReadableByItsOwnerOnly) {
    TempDir dir;
    auto path = dir.path / "registry.ini";
    files::writeTextFile(path, "[K]\nV=0\n");   // as an older version left it
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    files::Settings(path).writeString("Software\\Varquel\\Brenvo", "DemoPassword", "segredo");
    // mask also covers setuid, setgid and sticky, so the mode must be exactly 0600, although the
    // file was there before with 0644.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::mask, std::filesystem::perms(0600));
    // Tightening the mode must not lose what the file already held.
    EXPECT_EQ(files::Settings(path).readString("K", "V"), "0");
}

TEST(Settings, InstallationSettingsComeFromTheEnvironmentThenTheFile) {
    TempDir dir;
    EnvVar config("XDG_CONFIG_HOME", dir.path.string());
    // Hides a value set where the tests run. The variable stays empty while "do-arquivo" is
    // expected below, so an empty variable counts as not set.
    EnvVar none("BRENVO_KALDO_USER_ROLE_PASSWORD", "");
    EXPECT_EQ(files::rolePassword(), "");   // no built-in value
    EXPECT_EQ(files::installationSetting("BRENVO_TESTE_X", "X", "padrao"), "padrao");
    files::Settings().writeString(files::kInstallationKey, files::kRolePassword, "do-arquivo");
    files::Settings().writeString(files::kInstallationKey, "X", "do-arquivo-x");
    EXPECT_EQ(files::rolePassword(), "do-arquivo");
    EXPECT_EQ(files::installationSetting("BRENVO_TESTE_X", "X", "padrao"), "do-arquivo-x");
    EnvVar env("BRENVO_KALDO_USER_ROLE_PASSWORD", "do-ambiente");
    EXPECT_EQ(files::rolePassword(), "do-ambiente");
}

TEST(Settings, DatabaseLinksComeFromTheirSectionAndTheEnvironment) {
    TempDir dir;
    EnvVar config("XDG_CONFIG_HOME", dir.path.string());
    EnvVar filial("BRENVO_DB_LINK_FILIAL", "postgresql://elo@filial:5432/brenvo");
    EnvVar senha("BRENVO_DB_LINK_FILIAL_PASSWORD", "do-ambiente");
    // The name is written as "master" here and "Master.Password" next; the two must meet as one
    // link, reported in upper case.
    files::Settings().writeString(files::kDatabaseLinksKey, "master", "/srv/matriz.db");
    files::Settings().writeString(files::kDatabaseLinksKey, "Master.Password", "segredo");
    files::Settings().writeString(files::kDatabaseLinksKey, "SEMENDERECO.Password", "x");
    auto links = files::databaseLinkSettings();
    ASSERT_EQ(links.size(), 2u);   // a password without an address is no link
    EXPECT_EQ(links[0].name, "FILIAL");
    EXPECT_EQ(links[0].address, "postgresql://elo@filial:5432/brenvo");
    EXPECT_EQ(links[0].password, "do-ambiente");
    EXPECT_EQ(links[1].name, "MASTER");
    EXPECT_EQ(links[1].address, "/srv/matriz.db");
    EXPECT_EQ(links[1].password, "segredo");
    // The environment wins over the file for a link that has both, and MASTER keeps its position.
    EnvVar outro("BRENVO_DB_LINK_MASTER", "/srv/outra.db");
    EXPECT_EQ(files::databaseLinkSettings()[1].address, "/srv/outra.db");
}

TEST(Clipboard, BufferUntilABackendIsPlugged) {
    files::setClipboardText("linha 1\tcoluna");
    EXPECT_EQ(files::clipboardText(), "linha 1\tcoluna");
    std::string desktop;
    // The backend is a setter followed by a getter. The "!" is added on reading, so "x!" can only
    // have come through the getter, not from the built-in buffer.
    files::setClipboardBackend({[&](const std::string& t) { desktop = t; }, [&] { return desktop + "!"; }});
    files::setClipboardText("x");
    EXPECT_EQ(desktop, "x");
    EXPECT_EQ(files::clipboardText(), "x!");
    files::setClipboardBackend({});
    // The first text is still there, so "x" went to the backend without touching the buffer.
    EXPECT_EQ(files::clipboardText(), "linha 1\tcoluna");
}

TEST(Shell, ArgumentsReachTheProgramUnchanged) {
    TempDir dir;
    // A shell would split this name at the spaces, run a second command at the semicolon and
    // expand $(id). Passed as one argument it is just a file name, hence exactly one new entry in
    // the folder.
    std::string name = (dir.path / "a b; touch pwned $(id)").string();
    EXPECT_EQ(files::runAndWait({"touch", name}), 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    EXPECT_NE(files::runAndWait({"false"}), 0);
    // A program that cannot be found also shows as a nonzero result, not as an exception.
    EXPECT_NE(files::runAndWait({"no-such-program-brenvo"}), 0);
}

TEST(Shell, OpenAndPrintUseTheDesktopProgramsWithAbsolutePaths) {
    TempDir dir;
    files::writeTextFile(dir.path / "-nota.pdf", "x");
    std::vector<std::vector<std::string>> calls;
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    // The current folder belongs to the whole process. The results are kept in variables and
    // checked only after it is put back, so a failing ASSERT, which leaves the test at once,
    // cannot leave it changed.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    bool opened = files::openFile("-nota.pdf");
    bool printed = files::printFile("-nota.pdf");
    // The launcher would answer true, so the false comes from the missing file; two recorded calls
    // confirm that it was not asked.
    bool missing = files::openFile("ausente.pdf");
    std::filesystem::current_path(cwd);
    files::setShellLauncher({});

    EXPECT_TRUE(opened);
    EXPECT_TRUE(printed);
    EXPECT_FALSE(missing);
    std::string abs = (dir.path / "-nota.pdf").string();
    ASSERT_EQ(calls.size(), 2u);
    // The absolute path begins with a slash, so the leading dash of the name cannot be taken for
    // an option; lp gets "--" as well.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", abs}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"lp", "--", abs}));
}

TEST(Shell, APdfPrintsOnThePdfPrinterOfTheSettings) {
    TempDir dir;
    files::writeTextFile(dir.path / "boleto.pdf", "x");
    std::vector<std::vector<std::string>> calls;
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    ::setenv("BRENVO_IMPRESSORA_PDF", "laser-escritorio", 1);
    EXPECT_TRUE(files::printFile(dir.path / "boleto.pdf"));
    ::unsetenv("BRENVO_IMPRESSORA_PDF");
    files::setShellLauncher({});
    ASSERT_EQ(calls.size(), 1u);
    // The printer option has to come before "--", as lp takes whatever follows that for file
    // names.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"lp", "-d", "laser-escritorio", "--", (dir.path / "boleto.pdf").string()}));
}

TEST(Shell, OpenUrlOpensOnlyWebAddresses) {
    std::vector<std::vector<std::string>> calls;
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    EXPECT_TRUE(files::openUrl("http://10.0.0.5:8080/kaldo-nfe/"));
    // The launcher accepts everything, so these refusals come from openUrl() itself: another
    // scheme, a leading dash that would read as an option, and a space.
    EXPECT_FALSE(files::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(files::openUrl("-x http://a"));
    EXPECT_FALSE(files::openUrl("http://a b"));
    files::setShellLauncher({});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "http://10.0.0.5:8080/kaldo-nfe/"}));
}

// A print the queue does not take is a failure ("lp" on a workstation without a queue ends
// with "No default destination" and status 1).
TEST(Shell, APrintTheQueueRefusesIsAFailure) {
    TempDir dir;
    files::writeTextFile(dir.path / "boleto.pdf", "x");
    struct Caso {
        const char* lp;
        bool impresso;
    };
    for (Caso c : {Caso{"#!/bin/sh\necho 'lp: Error - No default destination' >&2\nexit 1\n", false},
                   Caso{"#!/bin/sh\nexit 0\n", true}}) {
        files::writeTextFile(dir.path / "lp", c.lp);
        // A newly written file is not executable, and the script is written again in each round,
        // so the mode is set each time.
        std::filesystem::permissions(dir.path / "lp", std::filesystem::perms::owner_all);
        // The fake lp is found first because its folder leads the PATH. The old PATH is read
        // before the variable changes and comes back at the end of each round, so it does not
        // grow.
        EnvVar path("PATH", dir.path.string() + ":" + std::getenv("PATH"));
        EXPECT_EQ(files::printFile(dir.path / "boleto.pdf"), c.impresso) << c.lp;
    }
}

// The program's own viewer shows the files it can; the rest go to the desktop's program.
TEST(Shell, OpenFileTriesTheProgramsViewerFirst) {
    TempDir dir;
    files::writeTextFile(dir.path / "danfe.pdf", "x");
    files::writeTextFile(dir.path / "nota.xml", "x");
    std::vector<std::string> vistos, abertos;
    files::setFileViewer([&](const std::filesystem::path& p) {
        vistos.push_back(p.filename().string());
        // True means the viewer has shown the file, and the launcher is then left alone.
        return p.extension() == ".pdf";
    });
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        abertos.push_back(std::filesystem::path(argv.back()).filename().string());
        return false;        // no desktop program here
    });
    EXPECT_TRUE(files::openFile(dir.path / "danfe.pdf"));
    // Neither side takes the XML file: the viewer declines it and the launcher reports failure, so
    // openFile() fails too.
    EXPECT_FALSE(files::openFile(dir.path / "nota.xml"));
    files::setFileViewer({});
    files::setShellLauncher({});
    EXPECT_EQ(vistos, (std::vector<std::string>{"danfe.pdf", "nota.xml"}));
    EXPECT_EQ(abertos, (std::vector<std::string>{"nota.xml"}));
}
