// Boletos on a laser printer: a run's files merged into one PDF that is opened or printed,
// one filed boleto, and the direct print of the invoices' boletos without filing them.
#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_EdocImpressaoBoleto.h"

bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const std::vector<std::string>& Boletos) {
    try {
        // MAX yields one row even for a user without an employee record.
        const bool visualiza = rtl::trim(data::valueAsString(U_KALDO::detail::valor(
                                   {"SELECT MAX(MODO_EMISSAO_DOCUMENTO_EDOC) FROM KALDO_RH.FUNCIONARIO",
                                    " WHERE TRIM(USERNAME) = TRIM(USER)"}))) == "V";
        // From the title window the exception ends in the catch below and the caller gets false;
        // elsewhere the clerk is told and the empty run counts as success.
        if (Boletos.empty()) {
            if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception("Nenhum Boleto a Ser Impresso!");
            ui::messageDlg("Nenhum Boleto a Ser Impresso!", ui::MsgType::Information, ui::Buttons_OK);
            return true;
        }
        const std::string mesclado = U_KALDO::MesclaPDF(Boletos, "Merge.pdf");
        // The user's mode "V" outranks Imprimir: with "V" and Imprimir at 1 the file is still
        // opened, not printed.
        return visualiza || Imprimir == 0 ? U_KALDO::AbreArquivo(mesclado) : U_KALDO::ImprimeArquivo(mesclado);
    } catch (const std::exception&) {
        return false;
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar) {
    try {
        const std::string caminho = carregarBoleto(SequencialTitulo);
        // No path means there is nothing to show, reported as false just like a failure.
        if (caminho.empty()) return false;
        return Visualizar ? U_KALDO::AbreArquivo(caminho) : U_KALDO::ImprimeArquivo(caminho);
    } catch (const std::exception&) {
        return false;
    }
}

void TF_eDocImpressaoBoleto::B_ImpressaoLaserClick() {
    abreRegistro("A", 0, U_KALDO::ServerDateTime(), " ORDER BY t.nota_saida ",
                 ConsoleEdocBoleto && ConsoleEdocBoleto->abaNFeVisivel());
    verificaPrimeiroTitulo(true);
    auto& q = *Q_Impressao_Boleto_Laser;
    data::Database& db = data::Database::byName("Data_Base");
    for (q.first(); !q.eof(); q.next()) {
        Codigo_Banco = q.fieldByName("CODIGO_BANCO").asFloat();
        Banco_Correspondente = q.fieldValue("BANCO_CORRESPONDENTE");
        // Closed and reopened for each title so that the query runs again with this row's
        // accounts.
        Q_AgenciaBoleto->close();
        Q_AgenciaBoleto->paramByName("SEQUENCIAL_CONTA_CORRENTE").setValue(q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT"));
        Q_AgenciaBoleto->paramByName("SEQ_CONTA_CORRESPONDENTE").setValue(q.fieldValue("SEQ_CONTA_CORRESPONDENTE"));
        Q_AgenciaBoleto->open();
        // Each title's number is written once its boleto is filled, before the printer or the
        // preview waits for the clerk; what the session holds already is committed first, as
        // drawing the number always did.
        db.commit();
        db.startTransaction();
        try {
            // Drawn inside the transaction, so a failure while the boleto is being filled takes
            // the number back too.
            sorteiaNossoNumero();
            if (q.fieldByName("UTILIZA_COBREBEMX").asInteger() == 1) {
                // rtl::copy counts from 1, so this drops the first character: "1234" becomes
                // "234". Only this branch shortens the number.
                if (static_cast<long long>(Codigo_Banco) == 104) NumeroBoletoTitulo = rtl::copy(NumeroBoletoTitulo, 2, 1000);
                ImprimeBoletoCobreBemX();
                // Must come before the Abort, which passes through the catch below: a transaction
                // still open there would be rolled back and the printed boleto would lose its
                // number.
                if (db.inTransaction()) db.commit();
                avisaFaixaNossoNumero();
                throw rtl::Abort();   // printed; the run ends here
            }
            PreencheBoleto(0, true);
            Q_ParametrosFinanceiro->close();
            Q_ParametrosFinanceiro->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
            Q_ParametrosFinanceiro->open();
            // A company without a parameter row prints no delivery receipt.
            gbBoleto.ImprimeComprovanteEntrega =
                !Q_ParametrosFinanceiro->isEmpty() &&
                Q_ParametrosFinanceiro->fieldByName("IMPRIME_COMPROVANTE_ENTREGA").asInteger() == 1;
            if (db.inTransaction()) db.commit();
        } catch (...) {
            // Undoes the current title only; those before it were committed in their own turns.
            if (db.inTransaction()) db.rollback();
            throw;
        }
        avisaFaixaNossoNumero();
        // Outside the try on purpose of order: the number is already committed, so a failing
        // printer or preview does not undo it.
        if (Imprimir == 1) gbBoleto.Imprimir();
        else gbBoleto.Visualizar();
    }
}
