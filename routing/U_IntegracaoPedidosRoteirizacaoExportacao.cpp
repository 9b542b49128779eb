// The export of the ticked orders to the company's route planner (first send and re-send),
// the bookkeeping of what was sent, and the generic planner's files and Visilog workbooks.
#include <cmath>
#include <type_traits>

#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/Errors.h"
#include "platform/files/XlsxExport.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "routing/ArquivoTexto.h"
#include "routing/Remessa.h"
#include "routing/Texto.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;
using ui::MsgType;
using namespace routing;

namespace {

// One row of an order list, read without moving the list.
struct Linha {
    // The row keeps a reference to the dataset, so it has to be used while that dataset stays
    // open; exportaSelecao builds a fresh one for each grid row.
    const data::Dataset& q;
    int linha;
    Value v(const char* campo) const { return q.valueAt(linha, q.fieldByName(campo).index()); }
    std::string s(const char* campo) const { return data::valueAsString(v(campo)); }
    // Empty when the list has no such column (the sent list lacks some of the pending one's).
    std::string talvez(const char* campo) const { return q.findField(campo) ? s(campo) : std::string(); }
    // A null number counts as 0, so an order without a weight still gets a formatted weight of
    // zeros instead of stopping the export.
    double f(const char* campo) const {
        Value x = v(campo);
        return x.isNull() ? 0.0 : data::valueAsFloat(x);
    }
};

// Positions count from 1 in rtl::copy, so this takes characters 1 to n; a shorter text comes back
// whole.
std::string primeiros(const std::string& texto, int n) { return rtl::copy(texto, 1, n); }

// Builds the order record of the text layouts from fixed-width pieces. numeroPedido is also the
// key in the list and stays padded there, which is why exportaSelecao and gravaPedidoIntegracao
// trim it before turning it back into a number.
TPedidoRoteirizador pedidoRoteirizador(const Linha& l) {
    TPedidoRoteirizador p;
    p.idCliente = PreencherEsquerda(l.s("CODIGO_CLIENTE"), 15, " ");
    p.numeroPedido = PreencherEsquerda(l.s("SEQUENCIAL_PEDIDO"), 15, " ");
    p.pedidoInativo = PreencherDireita(l.s("PEDIDO_INATIVO"), 1, " ");
    // The mask gives nine digits, the separator and six decimals: 12.5 becomes 000000012,
    // separator, 500000, sixteen characters. Zeros on both sides keep the width equal from row to
    // row as long as the whole part fits nine digits.
    p.peso = rtl::formatFloat("000000000.000000", l.f("TOTAL_PESO"));
    p.volume = rtl::formatFloat("000000000.000000", l.f("TOTAL_QTDE"));
    // The two states are not part of the text line, which linhaTexto builds from the five fields
    // above; they travel with the record so that gravaPedidoIntegracao can store them once the
    // file is written.
    p.situacaoPedido = l.s("SITUACAO");
    p.situacaoIntegracao = "E";
    return p;
}

// The id goes through the same padding as idCliente in pedidoRoteirizador, so a client and its
// orders carry the same text in both files.
TClienteRoteirizador clienteRoteirizador(const Linha& l) {
    TClienteRoteirizador c;
    c.id = PreencherEsquerda(l.s("CODIGO_CLIENTE"), 15, " ");
    c.nome = PreencherDireita(l.s("RAZAO_SOCIAL"), 60, " ");
    c.endereco = PreencherDireita(l.s("ENDERECO"), 50, " ");
    c.cidade = PreencherDireita(l.s("CIDADE"), 30, " ");
    c.estado = PreencherDireita(l.s("ESTADO"), 20, " ");
    c.cep = PreencherEsquerda(l.s("CEP"), 10, " ");
    c.telefone = PreencherEsquerda(l.s("TELEFONE"), 20, " ");
    c.fax = PreencherEsquerda(l.s("FAX"), 20, " ");
    return c;
}

// For layout 5 the order file is written from qryRemessaPedido, not from this record. What
// exportaSelecao takes from here is numeroPedido, for the IN list, and with it the two states for
// the integration record.
TPedidoRoadnet pedidoRoadnet(const Linha& l) {
    TPedidoRoadnet p;
    p.numeroPedido = PreencherEsquerda(l.s("SEQUENCIAL_PEDIDO"), 15, " ");
    p.codigoCliente = PreencherEsquerda(l.s("CODIGO_CLIENTE"), 15, " ");
    // Read through talvez because this column may be absent from the list being exported; the
    // other columns are expected in both the pending and the sent list.
    p.codigoRepresentante = primeiros(l.talvez("CODIGO_REPRESENTANTE"), 1);
    p.nomeRepresentante = primeiros(l.s("REPRESENTANTE"), 1);
    p.peso = rtl::formatFloat("0.000", l.f("TOTAL_PESO"));
    p.quantidade = rtl::formatFloat("0.00", l.f("TOTAL_QTDE"));
    p.valor = rtl::formatFloat("0.00", l.f("VALOR_TOTAL"));
    p.dataEntrega = l.s("DATA_ENTREGA");
    p.situacaoPedido = l.s("SITUACAO");
    p.situacaoIntegracao = "E";
    return p;
}

// The re-send cuts the address number to 15 characters; the first send writes it whole.
TPedidoRastreador pedidoRastreador(const Linha& l, bool reenvio) {
    // These values become workbook cells, so numbers stay numbers and nothing is padded; texts are
    // only cut to a maximum length.
    TPedidoRastreador p;
    p.Documento = l.s("SEQUENCIAL_PEDIDO");
    p.CNPJCliente = l.s("CODIGO_CLIENTE");
    p.Nome = primeiros(l.s("NOME_FANTAZIA"), 50);
    Value entrega = l.v("DATA_ENTREGA");
    // A null delivery date leaves the field as constructed; linhaPlanilha turns the date value 0
    // into an empty cell.
    if (!entrega.isNull()) p.DTPrevistaOperacao = data::valueAsDateTime(entrega);
    p.Peso = l.f("TOTAL_PESO");
    p.Volume = l.f("TOTAL_QTDE");
    p.Valor = l.f("VALOR_TOTAL");
    p.TempoServico = l.f("TEMPO_SERVICO");
    p.Endereco = primeiros(l.s("ENDERECO"), 50);
    p.Numero = reenvio ? primeiros(l.s("NUMERO"), 15) : l.s("NUMERO");
    p.Bairro = primeiros(l.s("BAIRRO"), 30);
    p.Cidade = primeiros(l.s("CIDADE"), 30);
    p.EstadoUF = l.s("UF");
    p.CEP = l.s("CEP");
    p.situacaoPedido = l.s("SITUACAO");
    p.situacaoIntegracao = "E";
    return p;
}

// The caller decides entrada, which ends up in the ID_Entrada column. CNPJ is filled from
// CODIGO_CLIENTE, and gravarClientesIntegracao relies on that when it converts the field back into
// the numeric client code.
TClienteRastreador clienteRastreador(const Linha& l, const char* entrada, bool reenvio) {
    TClienteRastreador c;
    c.IDEntrada = entrada;
    c.CNPJ = l.s("CODIGO_CLIENTE");
    c.Nome = primeiros(l.s("RAZAO_SOCIAL"), 50);
    c.Endereco = primeiros(l.s("ENDERECO"), 50);
    c.Numero = reenvio ? primeiros(l.s("NUMERO"), 15) : l.s("NUMERO");
    c.Bairro = primeiros(l.s("BAIRRO"), 30);
    c.Cidade = primeiros(l.s("CIDADE"), 30);
    c.EstadoUF = l.s("UF");
    c.CEP = l.s("CEP");
    c.CodRegiao = l.s("SEQUENCIAL_REGIAO_VENDA");
    c.DescRegiao = primeiros(l.s("NOME"), 30);
    c.situacaoIntegracao = "E";
    return c;
}

// A statement of its own outside a transaction is written at once (the connection's own
// transaction of that statement is committed); inside one it joins it.
void confirma() {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}

const char* const kSucesso = "Arquivo gerado com sucesso!";

} // namespace

std::string TF_IntegracaoPedidosRoteirizacao::caminhoExportacao() {
    return data::valueAsString(parametro("CAMINHO_GRAVACAO_ARQUIVO_EXP"));
}

// Blank settings, including one made only of spaces, end in the message and rtl::Abort, so a
// caller that gets a result has a folder text that is not blank. The trim serves the test only;
// the configured text is returned unchanged.
std::string TF_IntegracaoPedidosRoteirizacao::pastaExportacao() {
    std::string pasta = caminhoExportacao();
    if (rtl::trim(pasta).empty()) {
        ui::messageDlg("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                       "Parâmetros Venda aba \"Roteirização\". Por favor verifique.",
                       MsgType::Error, ui::Buttons_OK);
        esconde();
        throw rtl::Abort();
    }
    return pasta;
}

void TF_IntegracaoPedidosRoteirizacao::GerarArquivosRoteirizacao() { exportaSelecao(*cxGridPendentesDBTV, false); }
void TF_IntegracaoPedidosRoteirizacao::ReenviarPedidosRoteirizacao() { exportaSelecao(*cxGridEnviadosDBTV, true); }

// Gathers the ticked rows into the lists of the current layout, writes the files from them and
// records what was sent. The record step always follows a successful write, because the name
// stored with each order is the one the writer hands back.
void TF_IntegracaoPedidosRoteirizacao::exportaSelecao(ui::GridView& grade, bool reenvio) {
    const char* pergunta = reenvio
                               ? "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?"
                               : "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
    if (ui::messageDlg(pergunta, MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // Layout 1 writes the generic text files, 2 the workbooks and 5 the Roadnet files; every other
    // value takes the Pathfind branch.
    const int l = layout();
    const bool remessa = l != 1 && l != 2;   // Pathfind and Roadnet files
    std::string pasta;
    // The folder is checked before the rows are read, so a missing setting stops the export early.
    // Layouts 1 and 2 make the same check later, in gravaArquivo.
    if (remessa) pasta = pastaExportacao();

    Lista<TPedidoRoteirizador> pedidos;
    Lista<TClienteRoteirizador> clientes;
    Lista<TPedidoRoadnet> pedidosRoadnet;
    Lista<TPedidoRastreador> pedidosVisilog;
    Lista<TClienteRastreador> clientesVisilog;
    data::Dataset* q = grade.dataSet();
    // Without an open list nothing is gathered. The remessa layouts then report that an order must
    // be selected, while layouts 1 and 2 end without a message.
    if (q && q->active()) {
        grade.fullExpand();
        for (int i : grade.filteredRows()) {
            Linha linha{*q, i};
            if (data::valueAsInteger(linha.v("SELECIONADO")) != 1) continue;
            if (l == 2) {
                TPedidoRastreador p = pedidoRastreador(linha, reenvio);
                pedidosVisilog.adiciona(p.Documento, p);
                const std::string cliente = linha.s("CODIGO_CLIENTE");
                // Three orders of one client give three order rows but a single client row. The
                // test comes before the lookup, so a client already listed is not queried again.
                if (clientesVisilog.procura(cliente)) continue;
                // A re-send does no lookup and puts every client in with "A".
                if (reenvio) {
                    clientesVisilog.adiciona(cliente, clienteRastreador(linha, "A", reenvio));
                    continue;
                }
                // The query is closed before the parameter changes and opened again, so that the
                // result belongs to this row's client and not to the one before.
                Q_VerificaClienteIntegrado->close();
                Q_VerificaClienteIntegrado->paramByName("CODIGO_CLIENTE").setValue(linha.v("CODIGO_CLIENTE"));
                Q_VerificaClienteIntegrado->open();
                // Three outcomes: no integration record gives "I", a record in state "P" gives
                // "A", and a record in another state leaves the client out of the workbook. The
                // order was added above, so it is exported in all three cases.
                if (Q_VerificaClienteIntegrado->isEmpty())
                    clientesVisilog.adiciona(cliente, clienteRastreador(linha, "I", reenvio));
                else if (Q_VerificaClienteIntegrado->fieldByName("SITUACAO_INTEGRACAO").asString() == "P")
                    clientesVisilog.adiciona(cliente, clienteRastreador(linha, "A", reenvio));
                Q_VerificaClienteIntegrado->close();
                continue;
            }
            if (l == 5) {
                TPedidoRoadnet p = pedidoRoadnet(linha);
                pedidosRoadnet.adiciona(p.numeroPedido, p);
            } else {
                TPedidoRoteirizador p = pedidoRoteirizador(linha);
                pedidos.adiciona(p.numeroPedido, p);
            }
            TClienteRoteirizador c = clienteRoteirizador(linha);
            // Search and insert both use the padded id; mixing it with the raw CODIGO_CLIENTE
            // would let the same client in twice.
            if (!clientes.procura(c.id)) clientes.adiciona(c.id, c);
        }
    }

    if (remessa) {
        // The orders of the files are those recorded: the ticked rows the grid shows.
        U_KALDO::LimpaClausulaIn(1);
        // Turns the padded text back into a number, so "            123" enters list 1 as 123. The
        // writers below are handed queries but no order numbers, so the list has to be complete
        // before they run.
        auto lista = [](const std::string& numero) {
            U_KALDO::InsereClausulaIn(1, Value(rtl::strToInt64(rtl::trim(numero))));
        };
        for (const auto& [k, p] : pedidos) lista(p->numeroPedido);
        for (const auto& [k, p] : pedidosRoadnet) lista(p->numeroPedido);
        // Only one of the two lists can have been filled, depending on the layout, so both being
        // empty means that no shown row was ticked.
        if (pedidos.vazia() && pedidosRoadnet.vazia()) {
            ui::messageDlg("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.",
                           MsgType::Error, ui::Buttons_OK);
            esconde();
            throw rtl::Abort();
        }
        const std::int64_t empresa = data::valueAsInteger(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
        // caminho comes back from the order writer and is stored as the file name of each order;
        // the client file's name is kept apart so that the two cannot be mixed up.
        std::string cliente, caminho;
        // Each writer reports its own failure and the next one runs; the orders are recorded
        // only with an order file that was written.
        if (l == 5) {
            GerarRemessaClientesRoadnet(pasta, empresa, *qryRemessaCliente, cliente);
            if (GerarRemessaPedidosRoadnet(pasta, empresa, *qryRemessaPedido, caminho, *qryRemessaItensPedido))
                gravarPedidosIntegracao(pedidosRoadnet, caminho);
        } else {
            GerarRemessaClientesPathfind(pasta, empresa, *qryRemessaCliente, cliente);
            GerarRemessaProdutosPathfind(pasta, empresa, 0, *qryRemessaProduto);
            if (GerarRemessaPedidosPathfind(pasta, empresa, *qryRemessaPedido, caminho, *qryRemessaItensPedido))
                gravarPedidosIntegracao(pedidos, caminho);
        }
        return;
    }

    // Both writes use the same variable. The client file comes first and the order file replaces
    // its name, so the orders are recorded under their own file.
    std::string nome;
    if (l == 1) {
        // The result is not tested: the order file is written whether or not this returned true.
        // An exception from the text writer, however, ends the export before the orders are
        // reached.
        if (!clientes.vazia()) GravarArquivoRoteirizador(clientes, 1, nome);
        if (!pedidos.vazia() && GravarArquivoRoteirizador(pedidos, 0, nome)) {
            gravarPedidosIntegracao(pedidos, nome);
            ui::messageDlg(kSucesso, MsgType::Information, ui::Buttons_OK);
        }
    } else {
        // clients and orders are recorded only with a workbook that was written
        if (!clientesVisilog.vazia() && GravarArquivoRoteirizador(clientesVisilog, 3, nome))
            gravarClientesIntegracao(clientesVisilog, nome);
        // The success message depends on the order workbook alone. If the user refuses to
        // overwrite the client workbook, the clients stay unrecorded and the orders still go out.
        if (!pedidosVisilog.vazia() && GravarArquivoRoteirizador(pedidosVisilog, 2, nome)) {
            gravarPedidosIntegracao(pedidosVisilog, nome);
            ui::messageDlg(kSucesso, MsgType::Information, ui::Buttons_OK);
        }
    }
}

// ---------------------------------------------------------------- bookkeeping

void TF_IntegracaoPedidosRoteirizacao::gravaPedidoIntegracao(const std::string& pedido, const std::string& situacao,
                                                             const std::string& situacaoIntegracao,
                                                             const std::string& arquivo) {
    // One shared query serves every order, so each call sets all of its parameters and nothing is
    // carried over from the previous order.
    data::Query& q = *Q_AtualizaPedidoIntegracao;
    q.paramByName("ID_PEDIDO_INTEGRACAO").setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_PEDIDO_INTEGRACAO"));
    q.paramByName("NOME_ARQUIVO").setString(arquivo);
    // The number may arrive padded to 15 characters from the text layouts or bare from the
    // workbook layout; trimming makes both convertible.
    q.paramByName("SEQUENCIAL_PEDIDO").setInteger(rtl::strToInt64(rtl::trim(pedido)));
    q.paramByName("SITUACAO_PEDIDO").setString(situacao);
    q.paramByName("SITUACAO_INTEGRACAO").setString(situacaoIntegracao);
    q.execSql();
    // Outside a transaction each order is committed by itself: if the third of five fails, the
    // first two remain recorded.
    confirma();
}

template <class T>
void TF_IntegracaoPedidosRoteirizacao::gravaPedidos(const Lista<T>& lista, const std::string& arquivo) {
    // The lists show the new state afterwards, also when a record failed.
    struct Relista {
        TF_IntegracaoPedidosRoteirizacao* w;
        // The destructor runs on normal exit and while an exception unwinds. A second exception
        // leaving it during unwinding would terminate the program, so errors of the refresh are
        // swallowed here and the original one reaches the caller.
        ~Relista() {
            try {
                w->B_LocalizarClick();
            } catch (...) {
            }
        }
    } relista{this};
    for (const auto& [chave, p] : lista) {
        // The choice is made at compile time and the other branch is not instantiated, so the
        // record types may name their order number differently. A new order type needs
        // numeroPedido or a branch of its own.
        if constexpr (std::is_same_v<T, TPedidoRastreador>)
            gravaPedidoIntegracao(p->Documento, p->situacaoPedido, p->situacaoIntegracao, arquivo);
        else
            gravaPedidoIntegracao(p->numeroPedido, p->situacaoPedido, p->situacaoIntegracao, arquivo);
    }
}

// These overloads fix the record type for gravaPedidos. A further order type needs its overload in
// this file, where the body of the template is visible.
void TF_IntegracaoPedidosRoteirizacao::gravarPedidosIntegracao(const Lista<TPedidoRoteirizador>& lista,
                                                              const std::string& arquivo) {
    gravaPedidos(lista, arquivo);
}
void TF_IntegracaoPedidosRoteirizacao::gravarPedidosIntegracao(const Lista<TPedidoRoadnet>& lista,
                                                              const std::string& arquivo) {
    gravaPedidos(lista, arquivo);
}
void TF_IntegracaoPedidosRoteirizacao::gravarPedidosIntegracao(const Lista<TPedidoRastreador>& lista,
                                                              const std::string& arquivo) {
    gravaPedidos(lista, arquivo);
}

// Unlike gravaPedidos this does not refresh the lists. exportaSelecao calls it before the order
// workbook is written, so the clients stay recorded even if that second workbook is refused or
// fails.
void TF_IntegracaoPedidosRoteirizacao::gravarClientesIntegracao(const Lista<TClienteRastreador>& lista,
                                                               const std::string& arquivo) {
    data::Query& q = *Q_AtualizaClienteIntegracao;
    for (const auto& [chave, c] : lista) {
        q.paramByName("ID_CLIENTE_INTEGRACAO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_CLIENTE_INTEGRACAO"));
        q.paramByName("NOME_ARQUIVO").setString(arquivo);
        q.paramByName("CODIGO_CLIENTE").setInteger(rtl::strToInt64(rtl::trim(c->CNPJ)));
        // The state is stored for layout 2 only; otherwise the parameter is cleared explicitly,
        // because the shared query would keep the value of an earlier run.
        if (layout() == 2) q.paramByName("SITUACAO_INTEGRACAO").setString(c->situacaoIntegracao);
        else q.paramByName("SITUACAO_INTEGRACAO").clear();
        q.execSql();
        confirma();
    }
}

// ---------------------------------------------------------------- generic files and workbooks

namespace {

// A column heading and its width; the position in the table decides which value of linhaPlanilha
// lands under it.
struct ColunaPlanilha {
    const char* titulo;
    double largura;
};

// The 24 entries pair by position with the 24 values of linhaPlanilha for orders. Nothing checks
// this at compile time, so a column added, moved or removed here must change there too.
constexpr ColunaPlanilha kPlanilhaPedidos[] = {
    {"Documento", 12}, {"CNPJ Cliente", 15}, {"Nome", 7}, {"Dt. Registro", 15}, {"Dt Prevista de Operacao", 26},
    {"Peso", 7}, {"Volume", 9}, {"Valor", 8}, {"Tempo Servico", 16}, {"Inicio Janela", 16}, {"Fim Janela", 13},
    {"Endereco", 11}, {"Numero", 9}, {"Bairro", 9}, {"Cidade", 9}, {"Estado (UF)", 14}, {"CEP", 6},
    {"Complemento", 14}, {"Referencia", 13}, {"Longitude", 12}, {"Latitude", 11}, {"Obs.", 7},
    {"Tipo Trans (D,I)", 19}, {"Tipo Operacao", 16},
};

// The same pairing by position, with 36 columns. Latitude comes before Longitude here, whereas the
// order workbook has them the other way round.
constexpr ColunaPlanilha kPlanilhaClientes[] = {
    {"ID_Entrada", 13}, {"CNPJ", 7}, {"Nome", 7}, {"Endereco", 11}, {"Numero", 9}, {"Referencia", 13},
    {"Bairro", 9}, {"Cidade", 9}, {"Estado (UF)", 14}, {"CEP", 6}, {"Interface", 12}, {"Complemento", 14},
    {"Latitude", 11}, {"Longitude", 12}, {"Tipo Transp (D,I)", 20}, {"Dt. Registro", 15}, {"Inicio Janela", 16},
    {"Fim Janela", 13}, {"Tempo Servico", 16}, {"Cod. Setor", 13}, {"Descr. Setor", 15}, {"Cod. SubSetor", 16},
    {"Descr. SubSetor", 18}, {"Cod Regiao", 13}, {"Descr. Regiao", 16}, {"Obs.", 7}, {"Endere. Transp", 17},
    {"Num. Transp", 14}, {"CEP Transp", 13}, {"Bairro Transp", 16}, {"Cidade Transp", 16},
    {"Estado (UF) Transp", 21}, {"Complemento Transp", 21}, {"Nome Transp", 14}, {"Latitude Transp", 18},
    {"Longitude Transp", 19},
};

std::vector<Value> linhaPlanilha(const TPedidoRastreador& p) {
    // Date value 0 means that no date was set. Written as a date it would show a day in 1899, so
    // it becomes a null value and the cell stays empty.
    Value data = p.DTPrevistaOperacao.value != 0 ? Value(p.DTPrevistaOperacao) : Value();
    return {p.Documento, p.CNPJCliente, p.Nome, p.DTRegistro, data, p.Peso, p.Volume, p.Valor, p.TempoServico,
            p.InicioJanela, p.FimJanela, p.Endereco, p.Numero, p.Bairro, p.Cidade, p.EstadoUF, p.CEP,
            p.Complemento, p.Referencia, p.Longitude, p.Latitude, p.Obs, p.TipoTrans, p.TipoOperacao};
}

std::vector<Value> linhaPlanilha(const TClienteRastreador& c) {
    return {c.IDEntrada, c.CNPJ, c.Nome, c.Endereco, c.Numero, c.Referencia, c.Bairro, c.Cidade, c.EstadoUF,
            c.CEP, c.Interfac, c.Complemento, c.Latitude, c.Longitude, c.TipoTransp, c.DTRegistro, c.InicioJanela,
            c.FimJanela, c.TempoServico, c.CodSetor, c.DescSetor, c.CodSubSetor, c.DescSubSetor, c.CodRegiao,
            c.DescRegiao, c.Obs, c.EndereTransp, c.NumTransp, c.CepTransp, c.BairroTransp, c.CidadeTransp,
            c.EstadoUFTransp, c.ComplemTransp, c.NomeTransp, c.LatitudeTransp, c.LongitudeTransp};
}

// The sequence of the pointers is the sequence of the fields in the line, so reordering them
// changes the file layout. Pointers spare a copy of each string.
void linhaTexto(CanalTexto& f, const TPedidoRoteirizador& p) {
    for (const std::string* c : {&p.idCliente, &p.numeroPedido, &p.pedidoInativo, &p.peso, &p.volume}) f.campo(*c);
}

void linhaTexto(CanalTexto& f, const TClienteRoteirizador& c) {
    for (const std::string* v : {&c.id, &c.nome, &c.endereco, &c.cidade, &c.estado, &c.cep, &c.telefone, &c.fax})
        f.campo(*v);
}

// N is deduced from the column table, so a table of another length needs no change here.
template <class T, size_t N>
files::Grid planilha(const Lista<T>& lista, const char* nome, const ColunaPlanilha (&colunas)[N]) {
    files::Grid g;
    g.sheetName = nome;
    for (const ColunaPlanilha& c : colunas) g.columns.push_back({c.titulo, "", c.largura});
    // Index 4, counted from 0, is "Dt Prevista de Operacao", the cell linhaPlanilha fills with a
    // real date. If the columns before it change, this index has to follow.
    if constexpr (std::is_same_v<T, TPedidoRastreador>) g.columns[4].format = "dd/mm/yyyy";
    for (const auto& [chave, r] : lista) g.rows.push_back(linhaPlanilha(*r));
    return g;
}

} // namespace

// The frame shared by all four files: it finds the folder, prepares the progress display, builds
// the name and asks about overwriting, while escreve supplies the content. On false nomeArquivo is
// left untouched, so callers use it only after true.
bool TF_IntegracaoPedidosRoteirizacao::gravaArquivo(int tipo, int quantidade, std::string& nomeArquivo,
                                                    const std::function<void(const std::filesystem::path&)>& escreve) {
    const std::string pasta = pastaExportacao();
    texto("...");
    maximo(quantidade);
    atualiza();
    // Slashes and colons cannot stand in a Windows file name, so they are dropped and the space
    // becomes an underscore: a time of 14:05:09 ends as _140509. The name is only as fine as a
    // second, so two exports within the same second share it.
    std::string quando = rtl::dateTimeToStr(U_KALDO::ServerDateTime());
    quando = rtl::stringReplace(quando, "/", "", rtl::ReplaceAll);
    quando = rtl::stringReplace(quando, ":", "", rtl::ReplaceAll);
    quando = rtl::stringReplace(quando, " ", "_", rtl::ReplaceAll);
    // Types 0 and 2 give PED, 1 and 3 give CLI; types 0 and 1 end in .txt, 2 and 3 in .xls.
    const std::string nome = std::string(tipo == 0 || tipo == 2 ? "PED" : "CLI") + quando + (tipo < 2 ? ".txt" : ".xls");
    texto("Gerando Arquivo " + nome + "...");
    const std::filesystem::path caminho = std::filesystem::path(pasta) / nome;
    // With an error code exists does not throw; if the check itself fails, the file counts as
    // absent and the write goes ahead.
    std::error_code ec;
    // a text file is replaced without a question; a workbook only on the user's word
    if (tipo >= 2 && std::filesystem::exists(caminho, ec) &&
        ui::messageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?",
                       MsgType::Warning, ui::Buttons_YesNo) != ui::Result_Yes)
        return false;
    // Only a FileError of a workbook is turned into a message and false. Other exceptions, and
    // every failure of a text file, go on to the caller, so a text type either returns true or
    // throws.
    if (tipo >= 2) {
        try {
            escreve(caminho);
        } catch (const files::FileError&) {
            ui::messageDlg("Erro ao Salvar o arquivo no caminho " + caminho.string(), MsgType::Warning,
                           ui::Buttons_OK);
            return false;
        }
    } else {
        escreve(caminho);
    }
    // The bare name is handed back, without the folder; this is what the bookkeeping stores as
    // NOME_ARQUIVO.
    nomeArquivo = nome;
    return true;
}

// The overload of linhaTexto for T decides the fields of each line, and the progress moves with
// every row. concluir is reached only after the last line; an exception in a row skips it.
template <class T>
bool TF_IntegracaoPedidosRoteirizacao::gravaTexto(const Lista<T>& lista, int tipo, std::string& nomeArquivo) {
    return gravaArquivo(tipo, lista.quantidade(), nomeArquivo, [&](const std::filesystem::path& caminho) {
        CanalTexto f(caminho);
        for (int i = 0; i < lista.quantidade(); ++i) {
            posicao(i);
            linhaTexto(f, lista[i]);
            f.fimLinha();
            atualiza();
        }
        f.concluir();
    });
}

// The list type picks the content, while tipo picks the name and the overwrite question, so
// callers must pair them: 0 or 1 with the text records, 2 or 3 with the workbook records. A
// workbook list passed with 0 would get a .txt name.
bool TF_IntegracaoPedidosRoteirizacao::GravarArquivoRoteirizador(const Lista<TPedidoRoteirizador>& lista, int tipo,
                                                                 std::string& nomeArquivo) {
    return gravaTexto(lista, tipo, nomeArquivo);
}

bool TF_IntegracaoPedidosRoteirizacao::GravarArquivoRoteirizador(const Lista<TClienteRoteirizador>& lista, int tipo,
                                                                 std::string& nomeArquivo) {
    return gravaTexto(lista, tipo, nomeArquivo);
}

bool TF_IntegracaoPedidosRoteirizacao::GravarArquivoRoteirizador(const Lista<TPedidoRastreador>& lista, int tipo,
                                                                 std::string& nomeArquivo) {
    return gravaArquivo(tipo, lista.quantidade(), nomeArquivo, [&](const std::filesystem::path& caminho) {
        posicao(0);
        // The sheet is built inside the callback, after the overwrite question, so a refusal costs
        // no work, and a FileError raised here is caught by gravaArquivo.
        files::exportXlsx(planilha(lista, "Pedidos_xls", kPlanilhaPedidos), caminho);
        atualiza();
    });
}

bool TF_IntegracaoPedidosRoteirizacao::GravarArquivoRoteirizador(const Lista<TClienteRastreador>& lista, int tipo,
                                                                 std::string& nomeArquivo) {
    return gravaArquivo(tipo, lista.quantidade(), nomeArquivo, [&](const std::filesystem::path& caminho) {
        posicao(0);
        files::exportXlsx(planilha(lista, "Clientes_xls", kPlanilhaClientes), caminho);
        atualiza();
    });
}
