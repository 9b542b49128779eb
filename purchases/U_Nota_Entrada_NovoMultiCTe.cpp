// The tab "Multi CTe": the CT-e the transport platform issued for the company's loads and
// not yet finished, their hidden booking as purchase invoices (problems go to the CT-e's
// error log) and the jump to the invoice or received document of a CT-e.
#include <stdexcept>

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using nota_entrada::campo;
using nota_entrada::reabre;
using nota_entrada::texto;

// Builds the tab's queries, controls and grid, then wires its handlers. The data objects come
// first because the grid view binds to DS_MultiCTE, and tsMultiCte must already exist as the
// parent of the panels and the grid.
void TF_Nota_Entrada_Novo::criaMultiCTe() {
    Q_MultiCTE = create<data::Query>("Q_MultiCTE");
    Q_MultiCTE->sql = nota_entrada::sqlMultiCTE();
    UpMultiCTE = create<data::UpdateSql>("UpMultiCTE");
    // Only a modify text is set, and it writes a single column: whatever else changes in a cached
    // row, only CTE_LOG_ERROS reaches the table.
    UpMultiCTE->modifySql = {"/*PRG #1753*/ UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = :CTE_LOG_ERROS",
                             " WHERE ID_ITEM_MULTICTE = :OLD_ID_ITEM_MULTICTE"};
    Q_MultiCTE->setCachedUpdates(true);
    Q_MultiCTE->setUpdateObject(UpMultiCTE);
    DS_MultiCTE = create<data::DataSource>("DS_MultiCTE");
    DS_MultiCTE->setDataSet(Q_MultiCTE);
    Q_ParametroMultiCte = create<data::Query>("Q_ParametroMultiCte");
    Q_ParametroMultiCte->sql = nota_entrada::sqlParametroMultiCte();

    auto* topo = create<ui::Panel>("pnFiltrosMultiCTE", tsMultiCte);
    topo->setAlign(ui::Align::Top);
    lbPeriodoMultiCTE = create<ui::Label>("lbPeriodoMultiCTE", topo, "Período Emissão");
    cxDataInicialMultiCTE = create<ui::DateEdit>("cxDataInicialMultiCTE", topo);
    cxDataFinalMultiCTE = create<ui::DateEdit>("cxDataFinalMultiCTE", topo);
    btnImportarMultiCTE = create<ui::Button>("btnImportarMultiCTE", topo, "Importar");
    btnImportarMultiCTE->setHint("Importar Multi CTe");
    btnPosicinarInconcistencia = create<ui::Button>("btnPosicinarInconcistencia", topo, "Posicionar");
    btnPosicinarInconcistencia->setHint("Posicionar na Inconsistência");
    pnlGerandoNota = create<ui::Panel>("pnlGerandoNota", tsMultiCte);
    pnlGerandoNota->setCaption("Aguarde, criando nota!");
    pnlGerandoNota->setVisible(false);

    grd_MultiCTE = create<ui::Grid>("grd_MultiCTE", tsMultiCte);
    grd_MultiCTE->setAlign(ui::Align::Client);
    view_MultiCTE = create<ui::GridView>("view_MultiCTE");
    grd_MultiCTE->setView(view_MultiCTE);
    view_MultiCTE->setDataSource(DS_MultiCTE);
    view_MultiCTE->readOnly = true;
    view_MultiCTE->bands = {{"Multi CTe", 0, true}, {"Nota Entrada", 0, true}, {"", 0, true}};
    struct Col {
        const char* campo;
        const char* titulo;
        // Index into the view's bands: 0 is "Multi CTe", 1 is "Nota Entrada", 2 is the untitled
        // one. Reordering the bands means renumbering the table below.
        int banda;
    };
    // "Documento", "Série" and "Data Emissão" appear twice, once for the CT-e and once for its
    // invoice; only the band above tells them apart.
    const Col visiveis[] = {{"CTE_NUMERO", "Documento", 0},        {"CTE_SERIE", "Série", 0},
                            {"CTE_CHAVE_ACESSO", "Chave de Acesso", 0}, {"CTE_DATA_EMISSAO", "Data Emissão", 0},
                            {"CTE_LOG_ERROS", "Erro", 0},          {"SERIE_NOTA_ENTRADA", "Série", 1},
                            {"DOCUMENTO_NOTA_ENTRADA", "Documento", 1}, {"EMISSAO_NOTA_ENTRADA", "Data Emissão", 1},
                            {"DESCRICAO_CTE_SITUACAO", "Situação", 2},  {"TIPO", "Tipo", 2}};
    for (const Col& c : visiveis) view_MultiCTE->addColumn(c.campo, c.titulo)->band = c.banda;
    // The lookup needs the column added by the loop above. A memo suits this field because some
    // logged messages contain a line break (\r).
    ui::GridColumn* erro = view_MultiCTE->columnByFieldName("CTE_LOG_ERROS");
    erro->kind = ui::ColumnKind::Memo;
    erro->readOnly = true;
    for (const char* n : {"ID_ITEM_MULTICTE", "PROTOCOLO_INTEGRACAO", "CHAVE", "SEQUENCIAL_NOTA_ENTRADA",
                          "SITUACAO_NOTA_ENTRADA", "NNF", "CODIGO_CLIENTE_FORNECEDOR"})
        view_MultiCTE->addColumn(n, n)->visible = false;

    btnImportarMultiCTE->onClick = [this] { btnImportarMultiCTEClick(); };
    btnPosicinarInconcistencia->onClick = [this] { btnPosicinarInconcistenciaClick(); };
    // the supplier-document import registers its hidden booking when the library loads
    importaCTeOculto = [this](const ImportacaoDocumento& d) {
        // Tested at each call rather than when the tab is built, so the window opens even without
        // a registration. The exception then surfaces on import, where ImportaXMLMultiCTe catches
        // it and writes it to the CT-e's log.
        if (!ImportacaoOcultaRegistrada()) throw std::logic_error("the supplier-document import is not registered");
        ImportacaoOcultaRegistrada()(*this, d);
    };
}

TF_Nota_Entrada_Novo::AberturaImportacao& TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada() {
    // A function-local static is constructed on first use, so code that registers during static
    // initialization finds it ready whatever the order of the source files. All windows share this
    // one entry.
    static AberturaImportacao abertura;
    return abertura;
}

// Takes the protocol from the row that is current at the time of the call, so Q_MultiCTE must
// still stand on the CT-e being imported.
void TF_Nota_Entrada_Novo::NotificarErroMultiCTE(const std::exception& e) {
    GravaLogErroMultiCTE(texto(*Q_MultiCTE, "PROTOCOLO_INTEGRACAO"), e.what());
}

void TF_Nota_Entrada_Novo::btnImportarMultiCTEClick() {
    if (!Q_MultiCTE->active() || Q_MultiCTE->isEmpty()) return;
    // Read once up front, so every message of this click goes to the same CT-e even if the query
    // moves meanwhile.
    const std::string protocolo = texto(*Q_MultiCTE, "PROTOCOLO_INTEGRACAO");
    auto log = [&](const std::string& m) { GravaLogErroMultiCTE(protocolo, m); };
    try {
        // Clears the message of an earlier attempt, so what the log shows afterwards belongs to
        // this one.
        log("");
        std::optional<rtl::DateTime> inicio = InicioImpostoEntradaAutomatico();
        Value emissao = campo(*Q_MultiCTE, "CTE_DATA_EMISSAO");
        // The emission is compared without its time: with a start of 10 March at midnight, a CT-e
        // issued on 10 March at 08:30 passes and one of 9 March is refused. A null emission date
        // is not refused here.
        if (!inicio) {
            log("É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte");
        } else if (!emissao.isNull() && data::valueAsDateTime(emissao).dateOnly().value < inicio->value) {
            log("Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático");
        } else {
            reabre(*Q_ParametroMultiCte, {{"CODIGO_EMPRESA", Value(empresaSelecionada())}});
            data::Query& p = *Q_ParametroMultiCte;
            auto n = [&p](const char* c) { return data::valueAsFloat(campo(p, c)); };
            // Compared in upper case, so the spelling of TIPO may vary in case; any other type
            // uses the ordinary category.
            const bool complementar = rtl::upper(texto(*Q_MultiCTE, "TIPO")) == "MULTICTE COMPLEMENTAR";
            // Kept in a member, so it outlives this click, and overwritten even when the checks
            // below refuse the import.
            id_categoria_MultiCTe = n(complementar ? "MULTICTE_COMP_CATEGORIA" : "MULTICTE_CATEGORIA");
            // The settings are checked in a chain, so the log names only the first one missing;
            // zero counts as not configured.
            if (id_categoria_MultiCTe == 0) {
                log("Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\rVerifique em: "
                    "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".");
            } else if (n("MULTICTE_CONTA_CONTABIL") == 0 || texto(p, "CONTA").empty()) {
                log("Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\rVerifique em: "
                    "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Conta Contábil\".");
            } else if (n("POSSUI_CENTRO_CUSTO") == 1 && n("MULTICTE_OBJETO_CUSTO") == 0) {
                // The cost object is required only if POSSUI_CENTRO_CUSTO is 1: with 1 and object
                // 0 the import stops here, with 0 and object 0 it goes ahead.
                log("Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: "
                    "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto de Custo\".");
            } else {
                pnlGerandoNota->setVisible(true);
                // Hides the waiting panel on leaving the block, also when the import throws.
                struct Esconde {
                    ui::Panel* p;
                    ~Esconde() { p->setVisible(false); }
                } esconde{pnlGerandoNota};
                // Lets the panel be painted before the import occupies the thread.
                ui::processMessages();
                ImportaXMLMultiCTe(Value(empresaSelecionada()), texto(*Q_MultiCTE, "CTE_CHAVE_ACESSO"),
                                   campo(*Q_MultiCTE, "NNF"));
            }
        }
    } catch (const std::exception& e) {
        log(e.what());
    }
    // Runs after success, refusal and logged error alike, so the grid can show the new log text or
    // invoice.
    refresca();
}

// Works in two stages: preparing and reading the XML, whose errors are logged with the access key,
// then the hidden booking, whose errors go through NotificarErroMultiCTE. Exceptions from either
// stage end here, so the caller goes on to its refresh.
void TF_Nota_Entrada_Novo::ImportaXMLMultiCTe(const Value& empresa, const std::string& chave, const Value& numero) {
    const std::string protocolo = texto(*Q_MultiCTE, "PROTOCOLO_INTEGRACAO");
    reabre(*Q_ParametrosEDoc, {{"CODIGO_EMPRESA", empresa}});
    codEmpresa = empresa;
    std::string xml = texto(*Q_MultiCTE, "CTE_XML");
    purchases::DocumentoRecebido doc;
    try {
        if (xml.empty()) {
            GravaLogErroMultiCTE(protocolo, "Erro ao importar XML do CTe: Chave de Acesso: " + chave + " não encontrada!");
            return;
        }
        // A false result ends the import without writing a message here.
        if (!PreparaImportacaoCTe(xml)) return;
        doc = purchases::LeDocumentoRecebido(xml);
    } catch (const std::exception& e) {
        GravaLogErroMultiCTE(protocolo, std::string("Erro ao importar XML: ") + e.what() + " - Chave de Acesso: " + chave);
        return;
    }
    // Raised only once the document has been read, so the early returns above never leave it set.
    // It is static, hence shared by all windows, and Baixa lowers it on every exit.
    ImportacaoMultiCTeOculta = true;
    struct Baixa {
        ~Baixa() { ImportacaoMultiCTeOculta = false; }
    } baixa;
    try {
        importaCTeOculto({empresa, texto(*Q_ParametrosEDoc, "UF"), chave, "CTE", numero, xml, doc, Value()});
    } catch (const std::exception& e) {
        NotificarErroMultiCTE(e);
    }
}

// Borrows the window's own search to find the CT-e by access key, then puts the user's search
// settings back.
void TF_Nota_Entrada_Novo::btnPosicinarInconcistenciaClick() {
    if (!Q_MultiCTE->active() || Q_MultiCTE->isEmpty()) return;
    const int campoAntes = ComboCampo->itemIndex(), operadorAntes = ComboOperador->itemIndex();
    const std::string textoAntes = Word_Search->text();
    // The destructor runs on every exit, after the search and any opening of the invoice, so those
    // steps still see the temporary settings.
    struct Restaura {
        TF_Nota_Entrada_Novo& b;
        int campo, operador;
        std::string texto;
        ~Restaura() {
            b.ComboCampo->setItemIndex(campo);
            b.ComboOperador->setItemIndex(operador);
            b.Word_Search->setText(texto);
            b.Word_SearchChange();
        }
    } restaura{*this, campoAntes, operadorAntes, textoAntes};
    // Key, invoice link and status are copied before the search runs, so the decisions below don't
    // depend on where Q_MultiCTE stands afterwards.
    const std::string chave = texto(*Q_MultiCTE, "CTE_CHAVE_ACESSO");
    const bool semNota = campo(*Q_MultiCTE, "SEQUENCIAL_NOTA_ENTRADA").isNull();
    const std::string situacao = texto(*Q_MultiCTE, "SITUACAO_NOTA_ENTRADA");
    ComboCampo->setItemIndex(purchases::cpChaveAcesso);
    ComboOperador->setItemIndex(3);
    Word_Search->setText(chave);
    if (semNota) {
        // The page is switched before searching; the active page is the only thing that differs
        // between the two btnLocalizaClick calls.
        pgPrincipal->setActivePage(tsImportacaoXML);
        btnLocalizaClick(true);
        return;
    }
    pgPrincipal->setActivePage(tsNotasEntrada);
    btnLocalizaClick(true);
    // Status "A" or "D" with a row found opens the invoice for editing; any other status, or an
    // empty result, leaves the user on the list.
    if ((situacao == "A" || situacao == "D") && Q_Nota_Entrada->active() && !Q_Nota_Entrada->isEmpty())
        B_AlteraClick();
}
