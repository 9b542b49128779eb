/*
 * Drives the route-planning window through its own buttons and plays the planner's part in
 * between. The first user action searches, ticks and generates; then the orders waiting in
 * PEDIDO_INTEGRACAO are read back from the database and written as fixed-width lines, one header
 * and one line per order. The file's path is handed over before the return button is pressed, and
 * a last search follows the import.
 */
#include "host/DemoRoteirizacao.h"

#include <cstdio>
#include <filesystem>

#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/ui/Controls.h"

namespace host {

namespace {

ui::Button* botao(ui::Form& f, const char* nome) { return dynamic_cast<ui::Button*>(f.findComponent(nome)); }

// The text at its 1-based position of a line of blanks.
void poe(std::string& linha, int posicao, const std::string& texto) { linha.replace(size_t(posicao - 1), texto.size(), texto); }

// Pads with zeros on the left: zeros(7, 3) gives "007". The width is a minimum, so a longer number
// is written whole and would run over the columns after it.
std::string zeros(long long n, int largura) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", largura, n);
    return b;
}

} // namespace

std::string retornoPathfindDemo(data::Connection& c, const std::string& pasta) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE FROM KALDO_VEN.PEDIDO_INTEGRACAO I "
              "JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
              "WHERE P.SEQUENCIAL_ROMANEIO IS NULL ORDER BY P.SEQUENCIAL_PEDIDO",
              p, &r);
    if (r.rows.empty()) return {};
    std::string texto;
    std::string cabecalho(90, ' ');
    poe(cabecalho, 1, "HEADER");
    poe(cabecalho, 8, "FRZ2A19");
    poe(cabecalho, 25, zeros(static_cast<long long>(r.rows.size()), 2));
    // The two figures fill neighbouring columns, 76 to 83 and 84 to 90, so their leading blanks
    // count: a shorter text would leave the digits out of place.
    poe(cabecalho, 76, "   187.4");
    poe(cabecalho, 84, "   42.6");
    texto += cabecalho + "\r\n";
    int ordem = 0;
    for (const auto& row : r.rows) {
        std::string linha(82, ' ');
        poe(linha, 8, "FRZ2A19");
        poe(linha, 17, zeros(++ordem, 3));
        poe(linha, 20, zeros(data::valueAsInteger(row[1]), 15));
        poe(linha, 44, zeros(data::valueAsInteger(row[0]), 15));
        poe(linha, 62, "-23.561400");
        poe(linha, 73, "-46.655900");
        texto += linha + "\r\n";
    }
    const std::string caminho = (std::filesystem::path(pasta) / "retorno-pathfind-demo.txt").string();
    files::writeTextFile(caminho, texto);
    return caminho;
}

void roteirizaDemo(ui::Form& janela, data::Connection& c, const std::string& pasta,
                   const std::function<void(const std::string&)>& escolheArquivo) {
    ui::Button* localizar = botao(janela, "B_Localizar");
    ui::Button* todos = botao(janela, "b_SelecionarTodos");
    ui::Button* gerar = botao(janela, "B_Gerar");
    ui::Button* retorno = botao(janela, "B_ProcessarRetorno");
    // All four are checked before the first click, so a window lacking one of them is left
    // untouched.
    if (!localizar || !todos || !gerar || !retorno) {
        std::fprintf(stderr, "brenvo_host: a janela de roteirização não tem os botões esperados\n");
        return;
    }
    ui::runUserAction([&] {
        localizar->click();
        todos->click();
        gerar->click();
    });
    // Read only after "Gerar" has run, since the query looks for the orders that step has sent.
    const std::string arquivo = retornoPathfindDemo(c, pasta);
    if (arquivo.empty()) {
        std::fprintf(stderr, "brenvo_host: nenhum pedido foi enviado ao roteirizador\n");
        return;
    }
    std::printf("brenvo_host: arquivos do roteirizador em %s\n", pasta.c_str());
    escolheArquivo(arquivo);
    ui::runUserAction([&] { retorno->click(); });
    auto* pedidos = dynamic_cast<ui::PageControl*>(janela.findComponent("pgPedidos"));
    auto* roteirizados = dynamic_cast<ui::TabSheet*>(janela.findComponent("tsRoteirizados"));
    if (pedidos && roteirizados) pedidos->setActivePage(roteirizados);
    ui::runUserAction([&] { localizar->click(); });
}

} // namespace host
