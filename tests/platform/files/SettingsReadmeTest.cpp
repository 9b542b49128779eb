// Every setting the code reads is named in the README: the installation's values, the
// sections read value by value and the environment variables of the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty text, not an error; without a README every setting
// would be listed as missing.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Readme, NamesEverySettingTheCodeReads) {
    const std::filesystem::path raiz = BRENVO_SOURCE_DIR;
    const std::string readme = read(raiz / "README.md");
    // installationSetting("ENV", "Name"), readString/readInteger/readBool(section, "Name"), getenv("BRENVO_...")
    const std::regex leituras(R"re(installationSetting\(\s*"(\w+)",\s*"(\w+)"|read(?:String|Integer|Bool)\([^,()]+,\s*"(\w+)"|getenv\("(BRENVO_\w+)"\))re");
    // A set, so a name read in several places is reported once, in sorted order.
    std::set<std::string> faltam;
    int achados = 0;
    for (const char* pasta : {"platform", "framework", "billing", "edoc", "printing", "orders", "routing", "receivables",
                              "payables", "purchases", "fiscalxml", "supplierimport", "transport", "integrations",
                              "returns", "host", "deliverables"}) {
        if (!std::filesystem::exists(raiz / pasta)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(raiz / pasta)) {
            if (e.path().extension() != ".cpp" || e.path().string().find("/testing/") != std::string::npos) continue;
            const std::string texto = read(e.path());
            // The iterator keeps pointing into texto, so the text must outlive the loop. A match
            // of installationSetting fills groups 1 and 2, the variable and the name, and both are
            // checked; the other forms fill one group.
            for (std::sregex_iterator m(texto.begin(), texto.end(), leituras), fim; m != fim; ++m)
                for (int g = 1; g <= 4; ++g)
                    if ((*m)[g].matched) {
                        ++achados;
                        // Only the opening backtick is part of the search, so a mention such as
                        // `NAME=value` counts too.
                        if (readme.find("`" + (*m)[g].str()) == std::string::npos) faltam.insert((*m)[g].str());
                    }
        }
    }
    // If the folders moved or the pattern stopped matching, faltam would be empty and the test
    // would pass without checking anything.
    EXPECT_GT(achados, 30);
    std::string lista;
    for (const std::string& f : faltam) lista += " " + f;
    EXPECT_TRUE(faltam.empty()) << "the README does not name:" << lista;
}

} // namespace
