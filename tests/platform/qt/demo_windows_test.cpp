// Every window the host's demo opens, as the Qt renderer shows it offscreen on a clerk's
// screen: none larger than the screen or smaller than its controls, no button caption and no
// column head cut at its opening size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Abertura {
    std::string tamanho, falhas;
};

// The windows of the demo, class by class, each opening as the report wrote it.
std::multimap<std::string, Abertura> rodaDemo(const fs::path& dir, std::string& log) {
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    const fs::path relatorio = dir / "janelas.txt";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                      "LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP "' XDG_CONFIG_HOME='" +
                      (dir / "config").string() + "' BRENVO_LAYOUT_REPORT='" + relatorio.string() +
                      "' '" BRENVO_HOST_PATH "' --db '" + (dir / "demo.db").string() + "' --out '" +
                      (dir / "out").string() + "' --demo > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream l(dir / "log.txt");
    log.assign(std::istreambuf_iterator<char>(l), {});
    if (rc != 0) log += "\n(the demo ended with " + std::to_string(rc) + ")";
    std::multimap<std::string, Abertura> r;
    std::ifstream f(relatorio);
    for (std::string linha; std::getline(f, linha);) {
        size_t a = linha.find('\t'), b = linha.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        r.insert({linha.substr(0, a), {linha.substr(a + 1, b - a - 1), linha.substr(b + 1)}});
    }
    return r;
}

TEST(DemoWindows, EveryWindowOpensWholeOnTheScreen) {
    const fs::path dir = fs::temp_directory_path() / ("brenvo-janelas-" + std::to_string(getpid()));
    std::string log;
    auto janelas = rodaDemo(dir, log);
    fs::remove_all(dir);
    // The main road and the windows around it: each must be reached by the demo.
    const std::set<std::string> estrada = {
        "TF_Faturamento", "TF_Faturamento_Detalhe_Romaneio", "TF_Nota_Faturada", "TF_GerarFrete", "TF_Fretes_CTRC",
        "TF_eDoc", "TF_DigitacaoPedido", "TF_DigitacaoPedidoDetalhe", "TF_Nota_Entrada_Novo",
        "TF_Nota_Entrada_Detalhe_Novo", "TF_Nota_Entrada_Detalhe_Item_Novo", "TF_Titulo_Pagar",
        "TF_Titulo_Pagar_Detalhe", "TF_Titulo_Receber_Novo", "TF_Titulo_Receber_Novo_Detalhe",
    };
    for (const std::string& j : estrada) EXPECT_TRUE(janelas.count(j)) << j << " was not opened by the demo\n" << log;
    // Every window the demo opened, as a table: class, size, what is wrong.
    for (auto& [classe, abertura] : janelas)
        EXPECT_EQ(abertura.falhas, "") << classe << " (" << abertura.tamanho << ")";
    EXPECT_GE(janelas.size(), estrada.size()) << log;
}

} // namespace
