// The freight payments and toll vouchers of the load-list detail window (page "Transporte"):
// their lists and the record dialogs that add, change and delete them.
#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "billing/U_Faturamento_Detalhe_RomaneioPagamentoFrete.h"
#include "billing/U_Faturamento_Detalhe_RomaneioValePedagio.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// Gives the CNPJ check a plain one-string signature, so it can be handed to RecusaPagamentoFrete
// as a function.
bool cnpjValido(const std::string& cnpj) { return U_KALDO::CNPJValido(cnpj); }

// Runs a record dialog created for one use on a list, then reopens the list and frees it.
template <class Dialogo, class Operacao>
void usaDialogo(Dialogo* d, data::Query& lista, Operacao operacao) {
    // The clean-up sits in a destructor so that it runs when the operation returns and also when
    // it throws. The dialog belongs to this helper once passed in: an operation must not keep the
    // reference it receives.
    struct Libera {
        Dialogo* d;
        data::Query& q;
        ~Libera() {
            // The dialog is let go first, so a failure while reopening the list cannot leave it
            // behind.
            d->release();
            // Destructors are noexcept by default, and an exception leaving this one would end the
            // program; the reopening therefore goes through runGuarded.
            ui::runGuarded([this] {
                q.close();
                q.open();
            });
        }
    } libera{d, lista};
    operacao(*d);
}

} // namespace

void TF_Faturamento_Detalhe_Romaneio::CriaConsultasDocumentos() {
    Q_PagamentoFrete = create<data::Query>("Q_PagamentoFrete");
    // TIPO_PAGAMENTO 0 is shown as "Pagamento a Vista" and 1 as "Pagamento a Prazo"; another value
    // gives a null description. The payer and the bank are outer joined, so a payment without them
    // is still listed. The NVL columns read as 0 when null in the table.
    Q_PagamentoFrete->sql = {
        "/*PRG#4407*/ SELECT PF.ID_ROMANEIO_PAGAMENTO_FRETE, PF.SEQUENCIAL_ROMANEIO, PF.ID_RESPONSAVEL_PAGAMENTO,",
        "       PF.TIPO_PAGAMENTO, PF.VALOR_TOTAL_FRETE, PF.CNPJ_EPEF, PF.CODIGO_BANCO, PF.AGENCIA, PF.DIGITO_AGENCIA,",
        "       PF.CHAVE_PIX, NVL(PF.VALOR_CONTRATO, 0) VALOR_CONTRATO, NVL(PF.VALOR_ADIANTAMENTO, 0) VALOR_ADIANTAMENTO,",
        "       NVL(PF.TRANSPORTE_ALTO_DESEMPENHO, 0) TRANSPORTE_ALTO_DESEMPENHO,",
        "       NVL(PF.PERMITE_ANTECIPAR_ADIANTAMENTO, 0) PERMITE_ANTECIPAR_ADIANTAMENTO,",
        "       NVL(PF.ANTECIPACAO_PARCELA, 0) ANTECIPACAO_PARCELA, EN.FANTASIA, B.NOME NOME_BANCO,",
        "       DECODE(PF.TIPO_PAGAMENTO, 0, 'Pagamento a Vista', 1, 'Pagamento a Prazo') DESC_PAGAMENTO",
        "  FROM KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE PF",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = PF.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = PF.ID_RESPONSAVEL_PAGAMENTO",
        "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = PF.CODIGO_BANCO",
        " WHERE PF.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        " ORDER BY PF.ID_ROMANEIO_PAGAMENTO_FRETE"};
    // Posted rows stay in the local cache until applyUpdates sends them through the statements of
    // the update object set below.
    Q_PagamentoFrete->setCachedUpdates(true);
    UPD_PagamentoFrete = create<data::UpdateSql>("UPD_PagamentoFrete");
    // These values follow the insert's column list from its third column on, after the id and the
    // load list. A column added there needs its value at the same position here.
    const std::string valores =
        ":ID_RESPONSAVEL_PAGAMENTO, :TIPO_PAGAMENTO, :VALOR_TOTAL_FRETE, :CNPJ_EPEF, :CODIGO_BANCO, :AGENCIA,"
        " :DIGITO_AGENCIA, :CHAVE_PIX, NVL(:VALOR_CONTRATO, 0), NVL(:VALOR_ADIANTAMENTO, 0),"
        " NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0), NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0), NVL(:ANTECIPACAO_PARCELA, 0)";
    UPD_PagamentoFrete->insertSql = {
        "INSERT INTO KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE (ID_ROMANEIO_PAGAMENTO_FRETE, SEQUENCIAL_ROMANEIO,",
        "  ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO, VALOR_TOTAL_FRETE, CNPJ_EPEF, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA,",
        "  CHAVE_PIX, VALOR_CONTRATO, VALOR_ADIANTAMENTO, TRANSPORTE_ALTO_DESEMPENHO, PERMITE_ANTECIPAR_ADIANTAMENTO,",
        "  ANTECIPACAO_PARCELA) VALUES (:ID_ROMANEIO_PAGAMENTO_FRETE, :SEQUENCIAL_ROMANEIO, " + valores + ")"};
    // SEQUENCIAL_ROMANEIO is not among the updated columns, so editing a payment cannot move it to
    // another load list. The OLD_ parameter carries the id as it was read, which finds the row
    // whatever the edit did.
    UPD_PagamentoFrete->modifySql = {
        "UPDATE KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE SET ID_RESPONSAVEL_PAGAMENTO = :ID_RESPONSAVEL_PAGAMENTO,",
        "  TIPO_PAGAMENTO = :TIPO_PAGAMENTO, VALOR_TOTAL_FRETE = :VALOR_TOTAL_FRETE, CNPJ_EPEF = :CNPJ_EPEF,",
        "  CODIGO_BANCO = :CODIGO_BANCO, AGENCIA = :AGENCIA, DIGITO_AGENCIA = :DIGITO_AGENCIA, CHAVE_PIX = :CHAVE_PIX,",
        "  VALOR_CONTRATO = NVL(:VALOR_CONTRATO, 0), VALOR_ADIANTAMENTO = NVL(:VALOR_ADIANTAMENTO, 0),",
        "  TRANSPORTE_ALTO_DESEMPENHO = NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0),",
        "  PERMITE_ANTECIPAR_ADIANTAMENTO = NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0),",
        "  ANTECIPACAO_PARCELA = NVL(:ANTECIPACAO_PARCELA, 0)",
        " WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :OLD_ID_ROMANEIO_PAGAMENTO_FRETE"};
    UPD_PagamentoFrete->deleteSql = {
        "DELETE FROM KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :OLD_ID_ROMANEIO_PAGAMENTO_FRETE"};
    Q_PagamentoFrete->setUpdateObject(UPD_PagamentoFrete);
    DS_PagamentoFrete = create<data::DataSource>("DS_PagamentoFrete", Q_PagamentoFrete);
    // The key is bound at each open, so a plain close and open is enough for the list to follow
    // the load list now shown; callers set no parameter.
    Q_PagamentoFrete->beforeOpen = [this](data::Dataset&) {
        Q_PagamentoFrete->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    Q_PagamentoFrete->afterOpen = [this](data::Dataset&) { Q_PagamentoFreteAfterOpen(); };
    Q_PagamentoFrete->onNewRecord = [this](data::Dataset& d) {
        // The id is fetched when the record is started, not when it is posted, so it is already
        // there for rows that refer to the payment, such as its components and instalments.
        d.fieldByName("ID_ROMANEIO_PAGAMENTO_FRETE")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_ROMANEIO_PAGAMENTO_FRETE"));
        d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(seq());
        // The same five columns are wrapped in NVL in the select, insert and update, so a new
        // record starts with the value that a null would be stored as.
        for (const char* f : {"VALOR_CONTRATO", "VALOR_ADIANTAMENTO", "TRANSPORTE_ALTO_DESEMPENHO",
                              "PERMITE_ANTECIPAR_ADIANTAMENTO", "ANTECIPACAO_PARCELA"})
            d.fieldByName(f).setInteger(0);
    };
    // Copies the record into a plain structure and leaves the decision to RecusaPagamentoFrete,
    // which returns a message when it refuses. recusa then stops the post, so nothing reaches the
    // cache or afterPost.
    Q_PagamentoFrete->beforePost = [](data::Dataset& d) {
        billing::PagamentoFrete p;
        // Trimmed first, so a payer made up of blanks counts as missing. The type and the total
        // are tested for null instead: type 0 is a real choice and counts as filled in.
        p.temResponsavel = !rtl::trim(d.fieldByName("ID_RESPONSAVEL_PAGAMENTO").asString()).empty();
        p.temTipo = !d.fieldByName("TIPO_PAGAMENTO").isNull();
        p.temValorTotal = !d.fieldByName("VALOR_TOTAL_FRETE").isNull();
        p.cnpj = d.fieldByName("CNPJ_EPEF").asString();
        p.banco = d.fieldByName("CODIGO_BANCO").asString();
        p.agencia = d.fieldByName("AGENCIA").asString();
        p.chavePix = d.fieldByName("CHAVE_PIX").asString();
        // A null contract value leaves the structure's own default in place, so the rule does not
        // receive a converted null.
        if (!d.fieldByName("VALOR_CONTRATO").isNull()) p.valorContrato = d.fieldByName("VALOR_CONTRATO").asFloat();
        if (auto r = billing::RecusaPagamentoFrete(p, cnpjValido)) recusa(*r, MsgType::Error);
    };
    // Each post is written at once: applyUpdates sends the row and commitUpdates then empties the
    // cache. usaDialogo closes the list after the dialog, and a row still held only in the cache
    // would be lost there.
    Q_PagamentoFrete->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };
    // A payment goes with its components and instalments, in the delete's transaction.
    Q_PagamentoFrete->beforeDelete = [](data::Dataset& d) {
        // Read while the payment is still the current row. Both statements go straight to the
        // database instead of through the cache, and remove the dependent rows ahead of the
        // payment itself.
        Value id = d.fieldValue("ID_ROMANEIO_PAGAMENTO_FRETE");
        executa({"/*PRG#4407*/ DELETE FROM KALDO_FIS.ROM_COMPONENTES_PAG_FRETE WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :ID"},
                {{"ID", id}});
        executa({"/*PRG#4407*/ DELETE FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :ID"},
                {{"ID", id}});
    };

    Q_CteValePedagio = create<data::Query>("Q_CteValePedagio");
    Q_CteValePedagio->sql = {"/*PRG#4407*/ SELECT ID_ROMANEIO_VALE_PEDAGIO, SEQUENCIAL_ROMANEIO, FORNECEDOR_CNPJ,",
                             "       NUM_COMPROVANTE, RESPONSAVEL_CNPJ, VALOR, TIPO, COMBINACAO_VEICULAR",
                             "  FROM KALDO_FIS.ROMANEIO_VALE_PEDAGIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                             " ORDER BY ID_ROMANEIO_VALE_PEDAGIO"};
    Q_CteValePedagio->setCachedUpdates(true);
    UPD_CteValePedagio = create<data::UpdateSql>("UPD_CteValePedagio");
    UPD_CteValePedagio->insertSql = {
        "INSERT INTO KALDO_FIS.ROMANEIO_VALE_PEDAGIO (ID_ROMANEIO_VALE_PEDAGIO, SEQUENCIAL_ROMANEIO, FORNECEDOR_CNPJ,",
        "  NUM_COMPROVANTE, RESPONSAVEL_CNPJ, VALOR, TIPO, COMBINACAO_VEICULAR) VALUES (:ID_ROMANEIO_VALE_PEDAGIO,",
        "  :SEQUENCIAL_ROMANEIO, :FORNECEDOR_CNPJ, :NUM_COMPROVANTE, :RESPONSAVEL_CNPJ, :VALOR, :TIPO, :COMBINACAO_VEICULAR)"};
    // Unlike the payment's update, this one also writes SEQUENCIAL_ROMANEIO; onNewRecord fills it,
    // and an edit writes back the value the record holds.
    UPD_CteValePedagio->modifySql = {
        "UPDATE KALDO_FIS.ROMANEIO_VALE_PEDAGIO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
        "  FORNECEDOR_CNPJ = :FORNECEDOR_CNPJ, NUM_COMPROVANTE = :NUM_COMPROVANTE, RESPONSAVEL_CNPJ = :RESPONSAVEL_CNPJ,",
        "  VALOR = :VALOR, TIPO = :TIPO, COMBINACAO_VEICULAR = :COMBINACAO_VEICULAR",
        " WHERE ID_ROMANEIO_VALE_PEDAGIO = :OLD_ID_ROMANEIO_VALE_PEDAGIO"};
    UPD_CteValePedagio->deleteSql = {
        "DELETE FROM KALDO_FIS.ROMANEIO_VALE_PEDAGIO WHERE ID_ROMANEIO_VALE_PEDAGIO = :OLD_ID_ROMANEIO_VALE_PEDAGIO"};
    Q_CteValePedagio->setUpdateObject(UPD_CteValePedagio);
    DS_CteValePedagio = create<data::DataSource>("DS_CteValePedagio", Q_CteValePedagio);
    Q_CteValePedagio->beforeOpen = [this](data::Dataset&) {
        Q_CteValePedagio->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    Q_CteValePedagio->afterOpen = [this](data::Dataset&) { Q_CteValePedagioAfterOpen(); };
    Q_CteValePedagio->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(seq());
        d.fieldByName("ID_ROMANEIO_VALE_PEDAGIO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_ROMANEIO_VALE_PEDAGIO"));
    };
    // Stops at the first blank field, with the same message for each. Blanks alone count as empty,
    // but a VALOR of 0 reads as "0" and passes, so this tests presence and not amount.
    Q_CteValePedagio->beforePost = [](data::Dataset& d) {
        for (const char* f : {"FORNECEDOR_CNPJ", "NUM_COMPROVANTE", "RESPONSAVEL_CNPJ", "VALOR"})
            if (rtl::trim(d.fieldByName(f).asString()).empty())
                recusa("Todos os campos são de preenchimento obrigatório", MsgType::Error);
    };
    // Same write-through as for payments: the voucher has to be in the table before usaDialogo
    // reads the list again.
    Q_CteValePedagio->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };
}

// Freight payments ----------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::Q_PagamentoFreteAfterOpen() {
    for (const char* f : {"VALOR_TOTAL_FRETE", "VALOR_CONTRATO", "VALOR_ADIANTAMENTO"})
        Q_PagamentoFrete->fieldByName(f).setDisplayFormat(",0.00");
    Q_PagamentoFrete->fieldByName("CNPJ_EPEF").setEditMask(MASK_CNPJ);
    // Change and delete need a row to work on. Since usaDialogo reopens the list after every
    // dialog, deleting the last payment disables both buttons and adding the first one enables
    // them again.
    bool linhas = !Q_PagamentoFrete->isEmpty();
    B_ModPagFrete->setEnabled(linhas);
    B_ExcluiPagFrete->setEnabled(linhas);
}

void TF_Faturamento_Detalhe_Romaneio::B_AddPagFreteClick() {
    // Tested here as well as by the button, so the rule also holds if the method is called from
    // elsewhere.
    if (!B_AddPagFrete->enabled()) return;
    // A payment stores the key of its load list, so a list still being edited is saved first. If
    // that save is refused with an exception, the dialog is never created.
    if (editandoRomaneio()) gravaEVolta();
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioPagamentoFrete(this, *this), *Q_PagamentoFrete,
               [this](TF_Faturamento_Detalhe_RomaneioPagamentoFrete& d) { d.NovoRegistro(*Q_PagamentoFrete); });
}

void TF_Faturamento_Detalhe_Romaneio::B_ModPagFreteClick() {
    // No save of the load list here: an existing payment already hangs on a stored list. The empty
    // test keeps the dialog from opening without a current record.
    if (!B_ModPagFrete->enabled() || Q_PagamentoFrete->isEmpty()) return;
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioPagamentoFrete(this, *this), *Q_PagamentoFrete,
               [this](TF_Faturamento_Detalhe_RomaneioPagamentoFrete& d) { d.AlteraRegistro(*Q_PagamentoFrete); });
}

void TF_Faturamento_Detalhe_Romaneio::B_ExcluiPagFreteClick() {
    if (!B_ExcluiPagFrete->enabled() || Q_PagamentoFrete->isEmpty()) return;
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioPagamentoFrete(this, *this), *Q_PagamentoFrete,
               [this](TF_Faturamento_Detalhe_RomaneioPagamentoFrete& d) {
                   d.ExcluiRegistro(*Q_PagamentoFrete, true, ui::Result_Yes);
               });
}

// Toll vouchers --------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::Q_CteValePedagioAfterOpen() {
    // Set after each open, when the fields are there to take their display settings; it changes
    // how values look, not what is stored.
    Q_CteValePedagio->fieldByName("VALOR").setDisplayFormat("#,0.00");
    for (const char* f : {"FORNECEDOR_CNPJ", "RESPONSAVEL_CNPJ"}) Q_CteValePedagio->fieldByName(f).setEditMask(MASK_CNPJ);
}

void TF_Faturamento_Detalhe_Romaneio::btnInserirValePedagioClick() {
    if (!btnInserirValePedagio->enabled()) return;
    // As with payments, the load list is saved before a voucher can refer to it, and a refused
    // save leaves the voucher dialog unopened.
    if (editandoRomaneio()) gravaEVolta();
    // The dialog edits through DS_CteValePedagio, the source over the same query that usaDialogo
    // reopens, so its posts pass through the handlers set in CriaConsultasDocumentos.
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioValePedagio(this, DS_CteValePedagio, MASK_CNPJ), *Q_CteValePedagio,
               [this](TF_Faturamento_Detalhe_RomaneioValePedagio& d) { d.NovoRegistro(*Q_CteValePedagio); });
}

void TF_Faturamento_Detalhe_Romaneio::btnAlterarValePedagioClick() {
    if (!btnAlterarValePedagio->enabled() || Q_CteValePedagio->isEmpty()) return;
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioValePedagio(this, DS_CteValePedagio, MASK_CNPJ), *Q_CteValePedagio,
               [this](TF_Faturamento_Detalhe_RomaneioValePedagio& d) { d.AlteraRegistro(*Q_CteValePedagio); });
}

void TF_Faturamento_Detalhe_Romaneio::btnExcluirValePedagioClick() {
    if (!btnExcluirValePedagio->enabled() || Q_CteValePedagio->isEmpty()) return;
    usaDialogo(new TF_Faturamento_Detalhe_RomaneioValePedagio(this, DS_CteValePedagio, MASK_CNPJ), *Q_CteValePedagio,
               [this](TF_Faturamento_Detalhe_RomaneioValePedagio& d) {
                   d.ExcluiRegistro(*Q_CteValePedagio, true, ui::Result_Yes);
               });
}
