/*
 * Shows the console's observation text in a memo and writes it back to the selected documents. The
 * console supplies the queries: one feeds the memo, and its TIPO field decides which table and
 * column receive the text. The four kinds of document end in the same routine, which asks before
 * touching several documents and updates them in one transaction.
 */
#include "edoc/U_eDocObservacao.h"

#include "edoc/U_eDoc.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

TF_eDocObservacao::TF_eDocObservacao(ui::Component* owner, TF_eDoc& console) : TF_DetailGrid5(owner), console_(console) {
    setCaption("Observações");
    B_Novo->hide();
    DBMemo1 = create<ui::DbMemo>("DBMemo1", this);
    DBMemo1->setAlign(ui::Align::Client);
    DBMemo1->setDataSource(console_.eventos().DS_Observacoes);
    // The memo shows a field of the console's query, but saving does not post that query; grava
    // reads the memo's text and runs its own updates.
    DBMemo1->setDataField("OBSERVACOES");
    B_Grava->onClick = [this] { B_GravaClick(); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_eDocObservacao::FormShow() {
    TF_DetailGrid5::FormShow();
    data::Query* sel = console_.tela().Q_NFeSelecionada;
    // The comma expression moves to the first record before reading its state, and only when the
    // query is open and not empty. With a cancelled first note the text can be read but not
    // edited.
    bool cancelada = sel->active() && !sel->isEmpty() && (sel->first(), sel->fieldByName("SITUACAO").asString() == "C");
    DBMemo1->setReadOnly(cancelada);
    DBMemo1->moveCaretToEnd();
}

void TF_eDocObservacao::B_GravaClick() {
    gravaObservacoes();
    close();
}

void TF_eDocObservacao::gravaObservacoes() {
    data::Query* q = console_.eventos().Q_Observacoes;
    // A closed or empty query gives an empty type, which falls to the last branch, the outgoing
    // invoice.
    std::string tipo = q->active() && !q->isEmpty() ? q->fieldByName("TIPO").asString() : std::string();
    if (tipo == "ne") gravarObservacaoEntrada(*console_.selecionarNFe());
    else if (tipo == "ct") gravarObservacaoCTe(*console_.selecionarCTe());
    else if (tipo == "mdf") gravarObservacaoMDFe();
    else gravarObservacaoSaida(*console_.selecionarNFe());
}

// Table and column names are joined into the SQL, so they must be fixed names from the code; text
// and id are bound. chave is the key column of the table and campoChave the field of Q_Notas that
// supplies it, and they can differ: for the MDF-e they are ID_MDFE and ID_DOCUMENTO.
void TF_eDocObservacao::grava(data::Query& Q_Notas, const char* tabela, const char* coluna, const char* chave,
                              const char* campoChave, const std::string& documento) {
    if (Q_Notas.recordCount() > 1) {
        ui::MessageRequest r;
        r.type = ui::MsgType::Warning;
        r.title = "Atenção";
        r.text = "Atenção! Existe mais de uma " + documento + " selecionada. Esta observação será aplicada em todas " +
                 documento + "´s selecionadas.\rCofirma a operação?";
        r.buttons = ui::Buttons_YesNo;
        r.defaultResult = ui::Result_No;
        // No is the default, and leaving here happens before a transaction is started.
        if (ui::messageBox(r) != ui::Result_Yes) return;
    }
    data::Database& db = data::Database::byName("Data_Base");
    try {
        // Joins a transaction that is already open, and the commit below then ends that one as
        // well.
        if (!db.inTransaction()) db.startTransaction();
        for (Q_Notas.first(); !Q_Notas.eof(); Q_Notas.next()) {
            data::Query u;
            u.sql = {"BEGIN",
                     std::string("  UPDATE ") + tabela + " SET " + coluna + " = :observacoes WHERE " + chave + " = :id;",
                     "END;"};
            u.paramByName("observacoes").setDataType(data::FieldType::Memo);
            u.paramByName("observacoes").setString(DBMemo1->text());
            u.paramByName("id").setValue(Q_Notas.fieldValue(campoChave));
            u.execSql();
        }
        db.commit();
    } catch (const std::exception& e) {
        // One failing document undoes the text for those before it.
        if (db.inTransaction()) db.rollback();
        ui::messageDlg("Problemas ao gravar Observações!\r" + std::string(e.what()), ui::MsgType::Error, ui::Buttons_OK);
    }
}

void TF_eDocObservacao::gravarObservacaoEntrada(data::Query& Q_Notas) {
    grava(Q_Notas, "KALDO_MAT.NOTA_ENTRADA", "OBSERVACOES_ADICIONAIS", "ID_NOTA_FISCAL", "ID_NOTA_FISCAL", "NFe");
}

void TF_eDocObservacao::gravarObservacaoSaida(data::Query& Q_Notas) {
    grava(Q_Notas, "KALDO_MAT.NOTA_SAIDA", "OBSERVACOES_CORPO", "ID_NOTA_FISCAL", "ID_NOTA_FISCAL", "NFe");
}

void TF_eDocObservacao::gravarObservacaoCTe(data::Query& Q_Notas) {
    grava(Q_Notas, "KALDO_FIS.CTE", "OBSERVACOES_GERAIS", "ID_CTE", "ID_CTE", "CTe");
}

// The MDF-e shown: only its own complementary information, never the invoices' text.
void TF_eDocObservacao::gravarObservacaoMDFe() {
    grava(*console_.eventos().Q_Observacoes, "KALDO_FIS.MDFE", "INFORMACAO_COMPLEMENTAR", "ID_MDFE", "ID_DOCUMENTO",
          "MDFe");
}
