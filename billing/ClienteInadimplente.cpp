/*
 * Decides whether a client with overdue debts may still have an order put on a load list. One
 * query gathers the debts and applies the company's switch; an empty result accepts at once,
 * otherwise the user's Yes and then a login with the permission are both needed. `usuario` and
 * `data` are written only on the paths that return true, so after a refusal the caller still holds
 * its earlier values.
 */
#include "billing/ClienteInadimplente.h"

#include <memory>

#include "framework/bases/U_Login_Confirmacao.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

namespace billing {

bool validaClienteInadimplente(double codigoEmpresa, double codigoCliente, std::string& usuario, rtl::DateTime& data) {
    data::Query q;
    // A title counts from the day after its due date: due on the 10th, it is ignored on the 10th
    // and found on the 11th. The cheque half tests neither due date nor company, only an open
    // cheque with a return movement that has a reason. NVL over MAX turns a company without a
    // parameter row into 0, which switches the check off.
    q.sql = {"/*PRG# 0263*/ SELECT D.DATA_VENCIMENTO, C.RAZAO_SOCIAL FROM (",
             "SELECT T.CODIGO_CLIENTE, T.DATA_VENCIMENTO FROM KALDO_FIN.TITULO_RECEBER T",
             "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
             " WHERE T.CODIGO_CLIENTE = :CODIGO_CLIENTE AND T.DATA_BAIXA IS NULL AND E.TIPO IN ('CO', 'CA')",
             "   AND T.DATA_VENCIMENTO < TRUNC(SYSDATE) AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA",
             "UNION ALL",
             "SELECT CP.CODIGO_CLIENTE, CP.DATA_VENCIMENTO FROM KALDO_FIN.CHEQUE_PRE CP",
             " WHERE CP.CODIGO_CLIENTE = :CODIGO_CLIENTE AND CP.DATA_BAIXA IS NULL",
             "   AND EXISTS (SELECT 1 FROM KALDO_FIN.MOVIMENTO_CHEQUE_PRE M WHERE M.SEQUENCIAL_CHEQUE_PRE = CP.SEQUENCIAL_CHEQUE_PRE",
             "                  AND M.TIPO = 2 AND M.SEQUENCIAL_MOTIVO_DEVOLUCAO IS NOT NULL)) D",
             "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE",
             " WHERE (SELECT NVL(MAX(P.VALIDA_CLIENTE_DEV_ROMANEIO), 0) FROM KALDO_VEN.PARAMETROS P",
             "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA) = 1",
             " ORDER BY D.DATA_VENCIMENTO"};
    q.paramByName("CODIGO_CLIENTE").setFloat(codigoCliente);
    q.paramByName("CODIGO_EMPRESA").setFloat(codigoEmpresa);
    q.open();
    if (q.isEmpty()) {
        usuario = U_KALDO::UsuarioAtual();
        data = U_KALDO::ServerDateTime();
        return true;
    }
    // The ascending order makes the first row the oldest debt, so the date shown is how far back
    // the arrears go.
    std::string texto = "O cliente \"" + rtl::floatToStr(codigoCliente) + " - " + q.fieldByName("RAZAO_SOCIAL").asString() +
                        "\" possui título vencido desde " + rtl::dateToStr(q.fieldByName("DATA_VENCIMENTO").asDateTime()) +
                        ". Confirma a inclusão deste pedido no Romaneio?";
    if (ui::messageBox(texto, ".:Aviso:.", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return false;
    std::unique_ptr<TF_Login_Confirmacao> login(new TF_Login_Confirmacao(nullptr));
    // Clears the global pointer on every way out, exceptions included. Declared after `login`, it
    // is destroyed first, so the pointer never outlives the dialog.
    struct Referencia {
        Referencia(TF_Login_Confirmacao* l) { F_Login_Confirmacao = l; }
        ~Referencia() { F_Login_Confirmacao = nullptr; }
    } referencia(login.get());
    try {
        login->showModal();
        if (!login->conectou) return false;
        if (!login->permiteClienteDevRomaneio()) {
            ui::messageBox("O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de "
                           "Romaneio!",
                           ".:Aviso:.", ui::MsgType::Error, ui::Buttons_OK);
            return false;
        }
    } catch (const rtl::Abort&) {
        // Kept apart so that an Abort travels on unchanged; other standard exceptions are turned
        // into one below.
        throw;
    } catch (const std::exception&) {
        throw rtl::Abort();
    }
    // The name recorded is the one typed in the login dialog, which may differ from the current
    // user.
    usuario = login->Usuario->text();
    data = U_KALDO::ServerDateTime();
    return true;
}

} // namespace billing
