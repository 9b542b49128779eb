// The boleto-service road of the accounts whose remittance type is "PM" or "PA": the titles of
// the load lists (or of the current NF-e) get their nosso número, are registered at the
// boleto service and printed from it.
#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_EdocImpressaoBoleto.h"
#include "receivables/U_PlugBoleto.h"

using data::Value;

namespace {

// The query is created once under its name in dono and found there on later calls, so the SQL
// passed then is ignored. It keeps its parameters and open state between runs, which is why
// callers close it before opening it again.
data::Query& consultaPlugBoleto(ui::Component& dono, const char* nome, data::Strings sql) {
    if (auto* q = dynamic_cast<data::Query*>(dono.findComponent(nome))) return *q;
    auto* q = dono.create<data::Query>(nome);
    q->sql = std::move(sql);
    return *q;
}

// The title's nosso número in a transaction of its own, the title held first; a failure leaves
// the title as it was, and a title gone or numbered elsewhere meanwhile is told and ends the run.
void gerarNossoNumero(const U_KALDO::TituloBoleto& titulo) {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    try {
        // Must come before the numbering and inside the same transaction, so that the title is
        // still held when its number is written.
        U_KALDO::retemTitulosBoletoOuRecusa({titulo});
        U_KALDO::detail::executa(
            {"BEGIN KALDO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:p_sequencial_titulo_receber); END;"},
            {{"p_sequencial_titulo_receber", titulo.sequencial}});
        db.commit();
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        // The error ends here, so the loop over the titles goes on with the next one.
        if (db.inTransaction()) db.rollback();
    }
}

} // namespace

void TF_eDoc::gerarBoletosPlugBoleto() {
    data::Query& Q_NotasPlugBoleto = consultaPlugBoleto(*this, "Q_NotasPlugBoleto", {
        "SELECT NS.ID_NOTA_FISCAL, NS.SEQUENCIAL_NOTA_SAIDA",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        " WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) IN",
        "       (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 13)",
        " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA"});
    data::Query& Q_NotaSaidaPlugBoleto = consultaPlugBoleto(*this, "Q_NotaSaidaPlugBoleto", {
        "SELECT DISTINCT RT.SEQUENCIAL_TITULO_RECEBER",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA",
        " WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL"});
    data::Query& Q_SolicitaPlugBoleto = consultaPlugBoleto(*this, "Q_SolicitaPlugBoleto", {
        "SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER",
        " WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 12)",
        " ORDER BY SEQUENCIAL_TITULO_RECEBER"});

    // The titles to register (the boleto engine's record, by its two criteria) and the banks'
    // observations.
    ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(nullptr));
    // Set before the titles are opened through abreRegistro.
    motor->Empresa = double(empresaAtiva());
    data::Query& Q_ParametrosPlugBoleto = *motor->Q_Impressao_Boleto_Laser;
    data::Query& Q_Obs_Bancos = *motor->Q_Observacao_Banco;
    // Fills the selection lists and opens the titles from them. It is a lambda because it has to
    // run a second time after numbering, to read the new numbers.
    auto abreTitulos = [&] {
        std::string origem = "M";
        if (abaRomaneioVisivel()) {
            // List 13 carries the load lists into Q_NotasPlugBoleto, whose notes then fill list 9.
            // The query must therefore be reopened between the two steps, and the origin changes
            // from "M" to "A".
            U_KALDO::LimpaClausulaIn(13);
            for (Q_Romaneio->first(); !Q_Romaneio->eof(); Q_Romaneio->next())
                U_KALDO::InsereClausulaIn(13, Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"));
            Q_NotasPlugBoleto.close();
            Q_NotasPlugBoleto.open();
            U_KALDO::LimpaClausulaIn(9);
            for (Q_NotasPlugBoleto.first(); !Q_NotasPlugBoleto.eof(); Q_NotasPlugBoleto.next())
                U_KALDO::InsereClausulaIn(9, Q_NotasPlugBoleto.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            origem = "A";
        } else if (TabSheetNFe->tabVisible()) {
            // Closed first so that the parameter takes the current note. Its titles go into list
            // 10, and the origin stays "M".
            Q_NotaSaidaPlugBoleto.close();
            Q_NotaSaidaPlugBoleto.paramByName("ID_NOTA_FISCAL").setValue(Q_NFe->fieldValue("ID_NOTA_FISCAL"));
            Q_NotaSaidaPlugBoleto.open();
            U_KALDO::LimpaClausulaIn(10);
            for (Q_NotaSaidaPlugBoleto.first(); !Q_NotaSaidaPlugBoleto.eof(); Q_NotaSaidaPlugBoleto.next())
                U_KALDO::InsereClausulaIn(10, Q_NotaSaidaPlugBoleto.fieldValue("SEQUENCIAL_TITULO_RECEBER"));
        }
        motor->abreRegistro(origem, 0, rtl::date(), " ORDER BY T.NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER ");
    };
    // Empties the four lists and closes the five queries on each way out, exceptions included. It
    // is declared after motor and so destroyed before it, while the engine's two queries still
    // exist.
    struct Limpa {
        data::Query* q[5];
        ~Limpa() {
            // The clearing touches the database and may fail; the guard keeps that from escaping
            // the destructor and from skipping the closes.
            ui::runGuarded([] {
                for (int k : {9, 10, 12, 13}) U_KALDO::LimpaClausulaIn(k);
            });
            for (auto* x : q) x->close();
        }
    } limpa{{&Q_SolicitaPlugBoleto, &Q_ParametrosPlugBoleto, &Q_NotasPlugBoleto, &Q_NotaSaidaPlugBoleto, &Q_Obs_Bancos}};

    abreTitulos();
    Q_ParametrosPlugBoleto.first();
    const Value banco = Q_ParametrosPlugBoleto.isEmpty() ? Value() : Q_ParametrosPlugBoleto.fieldValue("NUMERO_TITULO_BANCO");
    // The first title alone decides: a null number or "." sends the whole list through
    // gerarNossoNumero. With no titles the loop has nothing to do.
    if (banco.isNull() || data::valueAsString(banco) == ".") {
        for (Q_ParametrosPlugBoleto.first(); !Q_ParametrosPlugBoleto.eof(); Q_ParametrosPlugBoleto.next())
            gerarNossoNumero(U_KALDO::tituloBoleto(Q_ParametrosPlugBoleto));
        abreTitulos();
    }
    exibirLog("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...");
    // Lets the window draw the message before the long call to the service.
    ui::processMessages();
    const LogPlugBoleto log = [this](const std::string& t, ui::Color c) { exibirLog(t, c); };
    EnviarBoletosPlugBoleto(Q_ParametrosPlugBoleto, &Q_Obs_Bancos, log);

    // List 12 is filled only after the sending, and Q_SolicitaPlugBoleto is opened after that, so
    // that it reads ID_INTEGRACAO_PLUGBOLETO as it stands once the titles have been sent.
    U_KALDO::LimpaClausulaIn(12);
    for (Q_ParametrosPlugBoleto.first(); !Q_ParametrosPlugBoleto.eof(); Q_ParametrosPlugBoleto.next())
        U_KALDO::InsereClausulaIn(12, Q_ParametrosPlugBoleto.fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    Q_SolicitaPlugBoleto.close();
    Q_SolicitaPlugBoleto.open();
    // The two print calls share this result, so they work on the same titles.
    if (!Q_SolicitaPlugBoleto.isEmpty()) {
        ImprimirBoletoPlugBoleto(Q_SolicitaPlugBoleto, "GESTAO_VENDAS", "E-DOC", "");
        ImprimirBoletosLotePlugBoleto(Q_SolicitaPlugBoleto, "Print", log, "");
    }
}
