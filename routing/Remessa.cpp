/*
 * Writes the text files that two route planners import: clients, products, orders and vehicles.
 * The Gerar functions do their work inside protegido, which turns an ordinary failure into a
 * message and false, and closes the queries. The Roadnet order export keeps its own loop, since it
 * fills two files in one pass; the others go through escreve, which opens the query and calls back
 * for each row. Fixed-width lines are driven by the Campo tables, while the Roadnet product and
 * order files use ";" between fields. In both loops concluir comes after the last row.
 */
#include "routing/Remessa.h"

#include <filesystem>
#include <functional>

#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "routing/ArquivoTexto.h"
#include "routing/Progresso.h"
#include "routing/Texto.h"

namespace routing {

namespace {

// One fixed-width field: a column of the row (or a fixed text), its width and kind;
// `plano`: accents and special characters removed first.
struct Campo {
    int largura;
    const char* tipo;
    const char* coluna;          // nullptr: blanks (kind A) or zeros (kind N)
    bool plano = false;
};

// Table order is column order in the file, so resizing or moving an entry shifts the fields after
// it. The widths add up to 235 and the writer puts "10" in front, so 2 + 191 characters precede
// LATITUDE, which starts at column 194.
constexpr Campo kCliente[] = {
    {15, "A", "CODIGO_CLIENTE", true}, {30, "A", "RAZAO_SOCIAL", true}, {50, "A", "ENDERECO", true},
    {30, "A", "MUNICIPIO", true},      {30, "A", "BAIRRO", true},       {20, "A", "ESTADO", true},
    {10, "A", "CEP"},                  {5, "A", "CANAL"},               {1, "A", "SITUACAO"},
    {10, "A", "LATITUDE"},             {1, "A", nullptr},               {10, "A", "LONGITUDE"},
    {1, "A", nullptr},                 {4, "A", "HORA_INICIAL"},        {4, "A", "HORA_FINAL"},
    {14, "A", "CNPJ"},
};

constexpr Campo kProduto[] = {
    {15, "A", "CODIGO_PRODUTO"}, {10, "A", "SEQUENCIAL_LINHA"}, {60, "A", "DESCRICAO"}, {2, "A", nullptr},
    {5, "N", "QUANTIDADE_CAIXA"}, {15, "N", "PESO_BRUTO"},      {15, "N", "PESO_LIQUIDO"}, {15, "N", nullptr},
    {15, "N", nullptr},          {1, "A", "SITUACAO"},
};

// The 118 characters of this header open the order's line, and the item blocks follow on the same
// line.
constexpr Campo kCabecalhoPedido[] = {
    {15, "A", nullptr}, {1, "A", nullptr},   {3, "A", nullptr},   {15, "A", "CODIGO_CLIENTE"},
    {1, "A", "TIPO_ENTREGA"}, {4, "N", "ANO"}, {2, "N", "MES"}, {2, "N", "DIA"},
    {15, "N", "SEQUENCIAL_PEDIDO"}, {3, "A", nullptr}, {8, "N", "CODIGO_REPRESENTANTE"},
    {40, "A", "NOME_REPRESENTANTE"}, {9, "N", "VALOR_TOTAL"},
};

// One block is 68 characters and is repeated per item, so an order with 3 items makes a line of
// 118 + 3 * 68 = 322.
constexpr Campo kItemPedido[] = {
    {15, "A", "CODIGO_PRODUTO"}, {15, "N", "PESO_BRUTO"}, {15, "N", "VOLUME"}, {16, "N", nullptr},
    {7, "N", "QUANTIDADE_CAIXA"},
};

constexpr Campo kVeiculo[] = {
    {20, "A", "NUMERO_PLACA"}, {15, "N", "CODIGO"},  {3, "N", "SITUACAO"}, {9, "N", "CAPACIDADE_CARGA"},
    {4, "N", nullptr},         {3, "N", nullptr},    {7, "N", nullptr},    {10, "N", "CAPACIDADE_M3"},
};

std::string texto(const data::Dataset& q, const char* coluna) { return q.fieldByName(coluna).asString(); }

// N comes from the array, so a table can grow without touching this code. The order of the steps
// matters: ajuste and accent removal change the raw text, and FormatarCampo comes last so that the
// width applies to the final text. Fillers skip ajuste, since they have no column name to pass.
template <size_t N>
void escreveCampos(CanalTexto& f, const data::Dataset& q, const Campo (&layout)[N],
                   const std::function<std::string(const char*, std::string)>& ajuste = {}) {
    for (const Campo& c : layout) {
        std::string v = c.coluna ? texto(q, c.coluna) : std::string(size_t(c.largura), ' ');
        if (c.coluna && ajuste) v = ajuste(c.coluna, v);
        if (c.plano) v = RemoverAcentos(v, true);
        f.campo(FormatarCampo(v, c.tipo, c.largura));
    }
}

void defineEmpresa(data::Query& q, std::int64_t empresa) { q.paramByName("CODIGO_EMPRESA").setInteger(empresa); }

// The course every writer shares: opens the query, names the file, writes each row with
// `registro`, puts the file in place. Errors leave to the caller.
std::string escreve(const std::string& pasta, const char* prefixo, data::Query& q,
                    const std::function<void(data::Query&)>& parametros,
                    const std::function<void(CanalTexto&, int)>& registro) {
    // The query is closed before its parameters change, as it may still be open from an earlier
    // use. It is opened before the folder and the channel are created, so a failing query leaves
    // neither behind.
    q.close();
    if (parametros) parametros(q);
    q.open();
    std::filesystem::create_directories(pasta);
    std::filesystem::path nome = NomeRemessa(pasta, prefixo, U_KALDO::ServerDateTime());
    CanalTexto arquivo(nome);
    Progresso& p = progresso();
    p.texto("...");
    p.maximo(q.recordCount());
    p.atualiza();
    p.texto("Gerando arquivo " + nome.string() + "...");
    int feitos = 0;
    for (q.first(); !q.eof(); q.next()) {
        p.posicao(feitos);
        registro(arquivo, feitos);
        ++feitos;
        p.atualiza();
    }
    // Reached only when every row was written; an exception from registro skips it.
    arquivo.concluir();
    return nome.string();
}

// Runs a writer: an ordinary failure becomes its message; queries end closed.
bool protegido(const char* erro, const std::function<void()>& corpo, std::initializer_list<data::Query*> consultas) {
    bool ok = true;
    try {
        corpo();
    } catch (const rtl::Abort&) {
        // Abort has its own handler ahead of the general one, so no message is shown for it: the
        // queries are closed and it goes on to the caller.
        for (data::Query* q : consultas) q->close();
        throw;
    } catch (const std::exception& e) {
        ui::messageDlg(std::string(erro) + "\r" + "Ocorreu o seguinte erro: " + e.what(), ui::MsgType::Error,
                       ui::Buttons_OK);
        ok = false;
    }
    for (data::Query* q : consultas) q->close();
    return ok;
}

void sucesso(const char* texto) { ui::messageDlg(texto, ui::MsgType::Information, ui::Buttons_OK); }

constexpr const char* kErroClientes = "Não foi possível gerar o arquivo de remessa para clientes! ";
constexpr const char* kErroProdutos = "Não foi possível gerar o arquivo de remessa para produtos! ";
constexpr const char* kErroPedidos = "Não foi possível gerar o arquivo de remessa para pedidos! ";
constexpr const char* kErroVeiculos = "Não foi possível gerar o arquivo de remessa para veículos! ";

// The client file of both planners; Roadnet writes the coordinates with a decimal comma.
bool clientes(const std::string& pasta, std::int64_t empresa, data::Query& q, std::string& caminho, bool virgula) {
    // Cleared first and assigned only when escreve returns, so a failed export leaves an empty
    // path beside the false result.
    caminho.clear();
    return protegido(kErroClientes, [&] {
        caminho = escreve(pasta, "REMESSA_CLIENTE", q, [&](data::Query& c) { defineEmpresa(c, empresa); },
                          [&](CanalTexto& f, int) {
                              f.campo("10");
                              escreveCampos(f, q, kCliente, [virgula](const char* coluna, std::string v) {
                                  std::string c = coluna;
                                  // The column name is held in a std::string so that == compares
                                  // text and not pointers. "-23.55" becomes "-23,55", the same
                                  // length, so the 10-character field is unaffected.
                                  if (virgula && (c == "LATITUDE" || c == "LONGITUDE"))
                                      return U_KALDO::SubstituiTexto(v, ".", ",");
                                  return v;
                              });
                              f.fimLinha();
                          });
    }, {&q});
}

// The product file of both planners: mode 0 (order export) takes the company's orders.
bool produtos(const std::string& pasta, std::int64_t empresa, int modo, data::Query& q, bool avisa,
              const std::function<void(CanalTexto&)>& registro) {
    return protegido(kErroProdutos, [&] {
        escreve(pasta, "REMESSA_PRODUTO", q,
                [&](data::Query& p) {
                    // In other modes no parameter is set, so the query handed over must be ready
                    // to open as it is.
                    if (modo == 0) defineEmpresa(p, empresa);
                },
                [&](CanalTexto& f, int) { registro(f); });
        progresso().esconde();
        if (avisa) sucesso("Arquivo gerado com sucesso!");
    }, {&q});
}

} // namespace

bool GerarRemessaClientesPathfind(const std::string& pasta, std::int64_t empresa, data::Query& qryCliente,
                                  std::string& caminho) {
    // Success is silent here; the caller learns of it from the return value and caminho, while the
    // Roadnet variant adds a message.
    return clientes(pasta, empresa, qryCliente, caminho, false);
}

bool GerarRemessaProdutosPathfind(const std::string& pasta, std::int64_t empresa, int modo, data::Query& qryProduto) {
    // With modo 0 the export finishes without a message; any other mode announces the file.
    return produtos(pasta, empresa, modo, qryProduto, modo != 0, [&](CanalTexto& f) {
        escreveCampos(f, qryProduto, kProduto);
        f.fimLinha();
    });
}

bool GerarRemessaPedidosPathfind(const std::string& pasta, std::int64_t empresa, data::Query& qryPedido,
                                 std::string& caminho, data::Query& qryItens) {
    caminho.clear();
    return protegido(kErroPedidos, [&] {
        caminho = escreve(pasta, "REMESSA_PEDIDO", qryPedido, [&](data::Query& q) { defineEmpresa(q, empresa); },
                          [&](CanalTexto& f, int) {
                              escreveCampos(f, qryPedido, kCabecalhoPedido);
                              // The item query is reopened for each order, closed first so that
                              // the new order number takes effect. Items are appended before
                              // fimLinha, so header and items form one line; an order without
                              // items leaves just the header.
                              qryItens.close();
                              defineEmpresa(qryItens, empresa);
                              qryItens.paramByName("SEQUENCIAL_PEDIDO")
                                  .setInteger(qryPedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
                              qryItens.open();
                              for (qryItens.first(); !qryItens.eof(); qryItens.next())
                                  escreveCampos(f, qryItens, kItemPedido);
                              f.fimLinha();
                          });
        progresso().esconde();
        sucesso("Arquivos gerados com sucesso!");
    }, {&qryItens, &qryPedido});
}

bool GerarRemessaVeiculosPathfind(const std::string& pasta, data::Query& qryVeiculo) {
    return protegido(kErroVeiculos, [&] {
        // The empty parametros makes escreve skip the parameter step, so the vehicle query must be
        // complete when it arrives.
        escreve(pasta, "REMESSA_VEICULO", qryVeiculo, {}, [&](CanalTexto& f, int) {
            escreveCampos(f, qryVeiculo, kVeiculo);
            f.fimLinha();
        });
        progresso().esconde();
        sucesso("Arquivo gerado com sucesso!");
    }, {&qryVeiculo});
}

bool GerarRemessaClientesRoadnet(const std::string& pasta, std::int64_t empresa, data::Query& qryCliente,
                                 std::string& caminho) {
    // clientes has already shown the error when it returns false, so nothing more is said here.
    if (!clientes(pasta, empresa, qryCliente, caminho, true)) return false;
    sucesso("Arquivo gerado com sucesso!");
    return true;
}

bool GerarRemessaProdutosRoadnet(const std::string& pasta, std::int64_t empresa, int modo, data::Query& qryProduto) {
    return produtos(pasta, empresa, modo, qryProduto, true, [&](CanalTexto& f) {
        // Fields go out unpadded and each is followed by ";", the last one too: "P1;ARROZ;".
        f.campo(texto(qryProduto, "CODIGO_PRODUTO"));
        f.campo(";");
        f.campo(texto(qryProduto, "DESCRICAO"));
        f.campo(";");
        f.fimLinha();
    });
}

namespace {

// Replaces points throughout the text: "12.5" becomes "12,5".
std::string comVirgula(const std::string& v) { return Rotinas::SubstituiCaractere(v, U'.', U','); }
std::string pesoCco(const data::Dataset& q) {
    // A null weight is written as zero with three decimals instead of an empty field.
    return rtl::formatFloat(",0.000", q.fieldByName("PESO_CCO").isNull() ? 0.0 : q.fieldByName("PESO_CCO").asFloat());
}

} // namespace

bool GerarRemessaPedidosRoadnet(const std::string& pasta, std::int64_t empresa, data::Query& qryPedido,
                                std::string& caminho, data::Query& qryItens) {
    caminho.clear();
    return protegido(kErroPedidos, [&] {
        qryPedido.close();
        defineEmpresa(qryPedido, empresa);
        qryPedido.open();
        std::filesystem::create_directories(pasta);
        // The time is read once so that both names are built from the same moment; two readings
        // could give the pair different times.
        rtl::DateTime hoje = U_KALDO::ServerDateTime();
        CanalTexto pedidos(NomeRemessa(pasta, "Pedido", hoje));
        CanalTexto itens(NomeRemessa(pasta, "Produto", hoje));
        caminho = pedidos.destino().string();
        Progresso& p = progresso();
        p.texto("...");
        p.maximo(qryPedido.recordCount());
        p.atualiza();
        p.texto("Gerando arquivo " + caminho + "...");
        // linha numbers the item lines over the entire export and is not reset per order: orders
        // with 2 and 3 items get 1, 2 and then 3, 4, 5.
        int linha = 1, feitos = 0;
        for (qryPedido.first(); !qryPedido.eof(); qryPedido.next()) {
            p.posicao(feitos++);
            // Four fields go out as read and three numeric ones follow; the last has no ";" after
            // it, so a line holds seven fields and six separators.
            for (const char* c : {"SEQUENCIAL_PEDIDO", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "NOME_REPRESENTANTE"}) {
                pedidos.campo(texto(qryPedido, c));
                pedidos.campo(";");
            }
            pedidos.campo(comVirgula(texto(qryPedido, "TOTAL_PESO")));
            pedidos.campo(";");
            pedidos.campo(pesoCco(qryPedido));
            pedidos.campo(";");
            pedidos.campo(comVirgula(texto(qryPedido, "TOTAL_QTDE")));
            pedidos.fimLinha();
            qryItens.close();
            defineEmpresa(qryItens, empresa);
            qryItens.paramByName("SEQUENCIAL_PEDIDO").setInteger(qryPedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
            qryItens.open();
            for (qryItens.first(); !qryItens.eof(); qryItens.next()) {
                itens.campo(texto(qryItens, "SEQUENCIAL_PEDIDO"));
                itens.campo(";");
                itens.campo(texto(qryItens, "CODIGO_PRODUTO"));
                itens.campo(";");
                itens.campo(comVirgula(texto(qryItens, "PESO_BRUTO")));
                itens.campo(";");
                itens.campo(pesoCco(qryItens));
                itens.campo(";");
                itens.campo(comVirgula(texto(qryItens, "QUANTIDADE_CAIXA")));
                itens.campo(";");
                itens.campo(std::to_string(linha++));
                itens.fimLinha();
            }
            p.atualiza();
        }
        // Both files are concluded after the loop, so a failure while reading or writing an order
        // comes before either is put in place.
        pedidos.concluir();
        itens.concluir();
        p.esconde();
        sucesso("Arquivos gerados com sucesso!");
    }, {&qryItens, &qryPedido});
}

} // namespace routing
