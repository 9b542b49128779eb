// The warehouse shipment of a load list: the return invoice, the import of the warehouse's
// return file (staged, validated and booked by the database in one transaction) and its undo.
#include <filesystem>

#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "billing/U_Faturamento_Detalhe_Romaneio_Remessa.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

void TF_Faturamento_Detalhe_Romaneio::CriaConsultasArmazem() {
    Q_LayoutRetornoArmazenagem = create<data::Query>("Q_LayoutRetornoArmazenagem");
    // The layout is found through the list's warehouse: warehouse, its return layout, the layout's
    // records, their fields. All joins are inner, so a warehouse with no layout configured gives
    // no rows rather than an error, and B_importarClick turns that into a refusal.
    Q_LayoutRetornoArmazenagem->sql = {
        "/*PRG#4407*/ SELECT C.NOME, C.POSICAO_INICIAL, C.TAMANHO, SUM(C.TAMANHO) OVER () TAMANHO_LINHA",
        "  FROM KALDO_VEN.ARMAZEM_EXPORTACAO A",
        "  JOIN KALDO_VEN.LAYOUT_IMP_REGISTRO R ON R.ID_LAYOUT_INTEGRACAO = A.ID_LAYOUT_INTEGRACAO_RET_FAT",
        "  JOIN KALDO_VEN.LAYOUT_IMP_CAMPO C ON C.ID_LAYOUT_IMP_REGISTRO = R.ID_LAYOUT_IMP_REGISTRO",
        " WHERE A.ID_ARMAZEM_EXPORTACAO = :ID_ARMAZEM_EXPORTACAO",
        " ORDER BY C.POSICAO_INICIAL"};
    Q_TempRemessaArmazem = create<data::Query>("Q_TempRemessaArmazem");
    // The inner SELECT makes one row per product and order; the outer one repeats the product's
    // totals on each of them. If product A has 10 in order 1 and 5 in order 2, and B has 7 in
    // order 2, both A rows carry QUANTIDADE_TOTAL 15 and the B row 7. ULTIMO_REGISTRO numbers the
    // rows in the reverse of the final order, so it is 1 on the last row alone, here B's.
    Q_TempRemessaArmazem->sql = {
        "/*PRG#4407*/ SELECT x.*, SUM(x.QUANTIDADE) OVER (PARTITION BY x.CODIGO_PRODUTO) QUANTIDADE_TOTAL,",
        "       SUM(x.PESO) OVER (PARTITION BY x.CODIGO_PRODUTO) PESO_TOTAL,",
        "       CASE WHEN ROW_NUMBER() OVER (ORDER BY x.CODIGO_PRODUTO DESC, x.SEQUENCIAL_PEDIDO DESC) = 1 THEN 1 ELSE 0 END"
        " ULTIMO_REGISTRO",
        "  FROM (SELECT CODIGO_PRODUTO, SEQUENCIAL_PEDIDO, SUM(QUANTIDADE) QUANTIDADE, SUM(PESO) PESO",
        "          FROM kaldo_ven.temp_remessa_armazenagem GROUP BY CODIGO_PRODUTO, SEQUENCIAL_PEDIDO) x",
        " ORDER BY x.CODIGO_PRODUTO, x.SEQUENCIAL_PEDIDO"};
}

void TF_Faturamento_Detalhe_Romaneio::SpeedButton1Click() {
    if (DBEditNotaRetorno->canFocus()) DBEditNotaRetorno->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"ID_ARMAZEM_EXPORTACAO", campo("ID_ARMAZEM_EXPORTACAO").value()}};
    // Offers only invoices whose supplier shares the warehouse's entity and that no load list has
    // stored yet, so one return invoice is not offered for two lists. NOT EXISTS also copes with
    // lists whose invoice column is null, where NOT IN would return nothing.
    Value v = pesquisa.Open("SELECT /*PRG#4407*/ NE.NOTA_ENTRADA \"Numero Nota\", NE.SEQUENCIAL_NOTA_ENTRADA \"Chave\","
                            " NE.DATA_EMISSAO \"Data Emissão\""
                            "  FROM KALDO_MAT.NOTA_ENTRADA NE"
                            "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"
                            "  JOIN KALDO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ENTIDADE = F.ID_ENTIDADE"
                            " WHERE A.ID_ARMAZEM_EXPORTACAO = :ID_ARMAZEM_EXPORTACAO"
                            "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO R"
                            "                    WHERE R.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA)",
                            2, 1, 1, pgWordSearch, "");
    // Null means nothing was chosen. Leaving before Altera() keeps the list and its present
    // invoice as they were.
    if (v.isNull()) return;
    Altera();
    campo("SEQUENCIAL_NOTA_ENTRADA").setValue(v);
    // The exit handler is called directly because it refreshes the invoice number and date from
    // the new key. Without it the list would show the previous invoice's data beside the new key.
    DBEditNotaRetornoExit();
}

// F3 in the return-invoice edit runs its lookup.
void TF_Faturamento_Detalhe_Romaneio::DBEditNotaRetornoKeyDown(int& key) {
    if (key != ui::key::F3) return;
    // The key is a reference, so the caller sees 0 and has no F3 left to process.
    key = 0;
    SpeedButton1->click();
}

// The key column is the source and the number and issue date are copies taken from
// KALDO_MAT.NOTA_ENTRADA. With a null key the lookup is skipped and both copies are cleared, so no
// data of an earlier invoice stays behind.
void TF_Faturamento_Detalhe_Romaneio::DBEditNotaRetornoExit() {
    Value nota = campo("SEQUENCIAL_NOTA_ENTRADA").value();
    auto le = [&](const char* coluna) {
        return nota.isNull() ? Value()
                             : U_KALDO::RetornaCampo("KALDO_MAT.NOTA_ENTRADA", coluna, "SEQUENCIAL_NOTA_ENTRADA", "", nota);
    };
    poe("NOTA_ENTRADA", le("NOTA_ENTRADA"));
    poe("DATA_EMISSAO", le("DATA_EMISSAO"));
}

void TF_Faturamento_Detalhe_Romaneio::B_DetalhesClick() {
    ui::Released<TF_Faturamento_Detalhe_Romaneio_Remessa> d(new TF_Faturamento_Detalhe_Romaneio_Remessa(this, seq()));
    d->showModal();
}

// The page by the file stored on the list (and its inconsistencies).
void TF_Faturamento_Detalhe_Romaneio::EstadoArquivoImportado(bool aposDesfazer) {
    (void)aposDesfazer;
    // The state is read again from the table instead of being handed in. That lets the same method
    // serve after an import, after an undo and after a rollback.
    Q_Romaneio->close();
    Q_Romaneio->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_Romaneio->open();
    // A list without a row and a row without a file both count as not imported; the row test comes
    // first, so the field is read only when there is a row.
    bool importado = !Q_Romaneio->isEmpty() && !Q_Romaneio->fieldByName("ARQUIVO_IMPORTADO").isNull();
    if (!importado) {
        B_importar->setCaption("&Importar");
        TabInconsistencias->setTabVisible(false);
        B_Detalhes->setEnabled(false);
    } else {
        // importaArquivo relies on this step: it tests Q_InconsistenciasObrigatorias right after
        // calling this method and does not open it itself beforehand.
        for (auto* q : {Q_Inconsistencias, Q_InconsistenciasObrigatorias}) {
            q->close();
            q->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
            q->open();
        }
        B_importar->setCaption("Desfazer &Importar");
        // The page and the details button are opposites here: any inconsistency, mandatory or not,
        // shows the page and disables the button. importaArquivo then settles the button by the
        // mandatory ones alone.
        TabInconsistencias->setTabVisible(!Q_Inconsistencias->isEmpty());
        B_Detalhes->setEnabled(Q_Inconsistencias->isEmpty());
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEditNotaRetorno, SpeedButton1}) {
        c->setEnabled(!importado);
        c->setColor(importado ? ui::clMenu : ui::clWindow);
    }
}

void TF_Faturamento_Detalhe_Romaneio::B_importarClick() {
    if (editandoRomaneio()) gravaEVolta();
    // The steps below count on recusa leaving the method; both the undo and the import need the
    // invoice.
    if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull())
        recusa("É necessário informar a Nota de Retorno! ", MsgType::Error);
    // This must match, ampersand included, the caption EstadoArquivoImportado sets when a file is
    // stored. A changed text on one side would send an undo into the import branch.
    if (B_importar->caption() == "Desfazer &Importar") {
        // The block commits by itself, so the undo is final before the page is refreshed. The
        // COMMIT also ends whatever else was pending in the same database session.
        executa({"/*PRG#4407*/ BEGIN kaldo_ven.pkg_romaneio.desfazer_importacao_remessa(p_sequencial_romaneio =>"
                 " :p_sequencial_romaneio); COMMIT; END;"},
                {{"p_sequencial_romaneio", seq()}});
        EstadoArquivoImportado(true);
    } else {
        Q_LayoutRetornoArmazenagem->close();
        Q_LayoutRetornoArmazenagem->paramByName("ID_ARMAZEM_EXPORTACAO").setValue(campo("ID_ARMAZEM_EXPORTACAO").value());
        Q_LayoutRetornoArmazenagem->open();
        std::vector<billing::CampoLayout> layout;
        auto& q = *Q_LayoutRetornoArmazenagem;
        for (q.first(); !q.eof(); q.next())
            layout.push_back({q.fieldByName("NOME").asString(), int(q.fieldByName("POSICAO_INICIAL").asInteger()),
                              int(q.fieldByName("TAMANHO").asInteger())});
        // Tested before the file dialog opens, so the clerk is not asked for a file that could not
        // be read.
        if (layout.empty())
            recusa("É necessário Configurar o Layout Arquivo Retorno Recepção Física no Cadastro do Armazém ! ",
                   MsgType::Error);
        ui::OpenDialog arquivo(this);
        // A cancelled dialog ends here, with no import started and the items not reloaded; edits
        // saved at the top stay saved.
        if (!arquivo.execute() || arquivo.fileName.empty()) return;
        importaArquivo(arquivo.fileName, layout);
    }
    // Reached after an undo as well as after an import, since either may have changed the items in
    // the database. A failed import throws and does not get this far.
    AbreItens();
    grdPedidosArmazem->view()->fullExpand();
}

void TF_Faturamento_Detalhe_Romaneio::importaArquivo(const std::string& caminho,
                                                     const std::vector<billing::CampoLayout>& layout) {
    data::Database& db = R().database();
    // A transaction that is already open is joined, not nested. The commit or rollback below then
    // also decides the fate of the work done in it before this call.
    if (!db.inTransaction()) db.startTransaction();
    bool inconsistente = false;
    try {
        // Read inside the try, so an unreadable file takes the same rollback and refresh path as a
        // database error.
        data::Blob bytes = files::readFile(caminho);
        // Stored before validation because EstadoArquivoImportado, called further down, opens the
        // inconsistency queries only when it finds a file on the list.
        executa({"/*PRG#4407*/ UPDATE KALDO_VEN.ROMANEIO SET ARQUIVO_IMPORTADO = :ARQUIVO",
                 " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                {{"ARQUIVO", Value(bytes)}, {"SEQUENCIAL_ROMANEIO", seq()}});
        std::string texto(bytes.begin(), bytes.end());
        rtl::forEachLine(texto, [&](const std::string& linha, int numero) {
            billing::LinhaArmazem l = billing::LeLinhaArmazem(layout, linha, numero);
            // An empty optional becomes a null parameter, so a field absent from the line reaches
            // the database as null and not as 0 or blank text.
            auto opcional = [](const auto& v) { return v ? Value(*v) : Value(); };
            // First pass, line by line: the total arguments are 0 and both total checks are off,
            // because no sum is known until the whole file is staged. No result comes back here;
            // what the procedure finds is read later through the inconsistency queries.
            executa({"/*PRG#4407*/ BEGIN kaldo_ven.pkg_romaneio.valida_arquivo_remessa(",
                     "  p_sequencial_romaneio => :p_sequencial_romaneio, p_sequencial_pedido => :p_sequencial_pedido,",
                     "  p_quantidade_caracteres => :p_quantidade_caracteres, p_codigo_produto => :p_codigo_produto,",
                     "  p_quantidade => :p_quantidade, p_peso => :p_peso, p_codigo_barras => :p_codigo_barras,",
                     "  p_linha => :p_linha, p_quantidade_expedido => 0, p_quantidade_peso => 0, p_quantidade_nota => 0,",
                     "  p_peso_nota => 0, p_valida_totais => 0, p_valida_total_geral => 0); END;"},
                    {{"p_sequencial_romaneio", seq()},
                     {"p_sequencial_pedido", opcional(l.pedido)},
                     {"p_quantidade_caracteres", Value(std::int64_t(rtl::length(linha)))},
                     {"p_codigo_produto", opcional(l.produto)},
                     {"p_quantidade", Value(l.quantidade)},
                     {"p_peso", opcional(l.peso)},
                     {"p_codigo_barras", opcional(l.codigoBarras)},
                     {"p_linha", Value(std::int64_t(numero))}});
            // Each line is staged whatever its validation noted, as long as the call did not
            // throw. The totals below therefore cover the whole file and not only its good lines.
            executa({"/*PRG#4407*/ INSERT INTO kaldo_ven.temp_remessa_armazenagem (codigo_produto, quantidade, unidade,",
                     "  peso, codigo_barras, carga, sequencial_pedido, linha_entrega) VALUES (:codigo_produto, :quantidade,",
                     "  :unidade, :peso, :codigo_barras, :carga, :sequencial_pedido, :linha_entrega)"},
                    {{"codigo_produto", opcional(l.produto)},
                     {"quantidade", Value(l.quantidade)},
                     {"unidade", opcional(l.unidade)},
                     {"peso", opcional(l.peso)},
                     {"codigo_barras", opcional(l.codigoBarras)},
                     {"carga", opcional(l.carga)},
                     {"sequencial_pedido", opcional(l.pedido)},
                     {"linha_entrega", opcional(l.linhaEntrega)}});
        });
        Q_TempRemessaArmazem->close();
        Q_TempRemessaArmazem->open();
        // Second pass, one call per product and order, now with the line arguments neutral and the
        // total checks on. For a product with 10 in one order and 5 in another, the first call
        // passes 10 as shipped and 15 as the product total. The general total check is switched on
        // only by the last row, when all the groups have been seen.
        for (auto& t = *Q_TempRemessaArmazem; !t.eof(); t.next())
            executa({"/*PRG#4407*/ BEGIN kaldo_ven.pkg_romaneio.valida_arquivo_remessa(",
                     "  p_sequencial_romaneio => :p_sequencial_romaneio, p_sequencial_pedido => :p_sequencial_pedido,",
                     "  p_quantidade_caracteres => 0, p_codigo_produto => :p_codigo_produto, p_quantidade => 0,",
                     "  p_peso => 0, p_codigo_barras => ' ', p_linha => 0, p_quantidade_expedido => :p_quantidade_expedido,",
                     "  p_quantidade_peso => :p_quantidade_peso, p_quantidade_nota => :p_quantidade_nota,",
                     "  p_peso_nota => :p_peso_nota, p_valida_totais => 1, p_valida_total_geral => :p_valida_total_geral);",
                     "END;"},
                    {{"p_sequencial_romaneio", seq()},
                     {"p_sequencial_pedido", t.fieldValue("SEQUENCIAL_PEDIDO")},
                     {"p_codigo_produto", t.fieldValue("CODIGO_PRODUTO")},
                     {"p_quantidade_expedido", t.fieldValue("QUANTIDADE")},
                     {"p_quantidade_peso", t.fieldValue("PESO")},
                     {"p_quantidade_nota", t.fieldValue("QUANTIDADE_TOTAL")},
                     {"p_peso_nota", t.fieldValue("PESO_TOTAL")},
                     {"p_valida_total_geral", t.fieldValue("ULTIMO_REGISTRO")}});
        Q_TempRemessaArmazem->close();
        // Must precede the next test, which reads a query this call has just reopened.
        EstadoArquivoImportado(false);
        inconsistente = !Q_InconsistenciasObrigatorias->isEmpty();
        // Mandatory inconsistencies stop the booking, not the import: importacao_remessa is
        // skipped, yet the commit below still keeps the file and its findings for the clerk to
        // examine.
        if (inconsistente) {
            B_Detalhes->setEnabled(false);
        } else {
            executa({"/*PRG#4407*/ BEGIN kaldo_ven.pkg_romaneio.importacao_remessa(p_sequencial_romaneio =>"
                     " :p_sequencial_romaneio); END;"},
                    {{"p_sequencial_romaneio", seq()}});
            // Overrides EstadoArquivoImportado, which disables the button for any inconsistency. A
            // file with only non-mandatory ones is booked, so its details can be opened.
            B_Detalhes->setEnabled(true);
        }
        db.commit();
    } catch (...) {
        // The rollback has to come before the refresh, or the page would be drawn from the file
        // stored by the failed attempt. The check covers a failure that has already ended the
        // transaction.
        if (db.inTransaction()) db.rollback();
        Altera();
        EstadoArquivoImportado(false);   // nothing of the failed import is stored
        throw;
    }
    // the file and its divergences are kept before the clerk is told
    if (inconsistente)
        ui::messageDlg("O Arquivo possui inconsistências. Por favor, verifique! ", MsgType::Information, ui::Buttons_OK);
    // Reads the mandatory cases again after the commit, with the parameter still bound by
    // EstadoArquivoImportado. The success message appears only if there are none, so it does not
    // follow the warning above while they remain.
    Q_InconsistenciasObrigatorias->close();
    Q_InconsistenciasObrigatorias->open();
    if (Q_InconsistenciasObrigatorias->isEmpty())
        ui::messageDlg("Arquivo Importado com Sucesso! ", MsgType::Information, ui::Buttons_OK);
}
