// The billed-invoice window's own documents: agronomic prescriptions on the dot-matrix
// printer, the delivery order of the load list and the document without fiscal validity.
#include <sstream>

#include "billing/Pesquisas.h"
#include "billing/RelatorioDocumentoSemValidade.h"
#include "billing/RelatorioOrdemEntrega.h"
#include "billing/U_Nota_Faturada.h"
#include "billing/U_Receituarios.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
using print::Fonte;

namespace {

// The lines of a text (CR LF, CR or LF ends a line).
std::vector<std::string> linhas(const std::string& texto) {
    // Blank lines inside the text are kept, but an end of line at the very end adds none: "a", CR
    // LF, CR LF, "b" gives "a", "" and "b", while "a" and LF gives just "a". An empty text gives
    // no lines.
    std::vector<std::string> r;
    std::string atual;
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        if (c == '\r' || c == '\n') {
            r.push_back(atual);
            atual.clear();
            // The LF of a CR LF pair is skipped, or every such pair would add a blank line.
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            atual += c;
        }
    }
    if (!atual.empty()) r.push_back(atual);
    return r;
}

// Up to `maximo` lines of a text from `linha`, compressed; a line of 126 characters or more
// takes two printer lines (characters 1 to 125, then 126 to 250).
void textoCompr(print::MatrixPrinter& p, int linha, const std::string& texto, int maximo) {
    // Counts lines of the text, not printer lines: a long line uses up one of `maximo` but moves
    // `linha` down by two.
    int n = 0;
    for (const std::string& l : linhas(texto)) {
        if (n++ >= maximo) break;
        // Cleaned before it is measured and cut, so the 125 limit applies to the characters that
        // are really printed.
        std::string t = Rotinas::RemoveCaracteresEspeciais(l);
        p.ImpF(linha++, 5, rtl::copy(t, 1, 125), {Fonte::comp17});
        // Positions start at 1. A line of 125 characters stays on one printer line; with 126, the
        // second line holds a single character.
        if (rtl::length(t) >= 126) p.ImpF(linha++, 5, rtl::copy(t, 126, 125), {Fonte::comp17});
    }
}

} // namespace

// Issues the missing prescriptions of the selected invoices and gathers under key 1 those invoices
// together with the ones issued earlier. The result query is closed at the start and opened again
// only once that key is complete and committed.
void TF_Nota_Faturada::b_receituarioClick() {
    F_Receituarios->Q_ReceituarioB->close();
    auto selecionadas = Selecionadas("ATENÇÃO: É necessário selecionar a(s) nota(s) !");
    // Looks at the invoice on the current row. Order items are matched through the product U, the
    // one of the same material in the material's own unit with a box quantity of 1, because the
    // invoice may carry another packing of it. The result only informs: the issue below goes on.
    auto semCultura = U_KALDO::detail::abre(
        {"/*PRG#4492*/ SELECT DISTINCT P.CODIGO_PRODUTO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
         "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
         "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
         "  JOIN KALDO_VEN.PRODUTO U ON U.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
         "   AND U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA AND U.QUANTIDADE_CAIXA = 1",
         "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
         "   AND IP.SEQUENCIAL_PRODUTO = U.SEQUENCIAL_PRODUTO",
         " WHERE I.SEQUENCIAL_NOTA_SAIDA = :nota AND IP.ID_CULTURA IS NULL",
         " ORDER BY P.CODIGO_PRODUTO"},
        {{"nota", Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    if (!semCultura->isEmpty()) {
        std::string codigos;
        for (semCultura->first(); !semCultura->eof(); semCultura->next())
            codigos += (codigos.empty() ? "" : ",") + semCultura->fieldByName("CODIGO_PRODUTO").asString();
        ui::messageDlg("As receitas para os produtos " + codigos +
                           " não foram geradas porque não possuem culturas no cadastro de pedidos !",
                       MsgType::Information, ui::Buttons_OK);
    }
    data::Database& db = data::Database::byName("Data_Base");
    U_KALDO::LimpaClausulaIn(1);
    Value agronomo;
    {
        Q_Nota_Fiscal.disableControls();
        data::Bookmark volta = Q_Nota_Fiscal.bookmark();
        // Puts the row back before the controls are switched on, however the loop ends. It is
        // created after the bookmark is taken and before the first move.
        struct Volta {
            data::Query& q;
            data::Bookmark b;
            ~Volta() {
                if (q.bookmarkValid(b)) q.gotoBookmark(b);
                q.enableControls();
            }
        } v{Q_Nota_Fiscal, volta};
        for (const auto& b : selecionadas) {
            Q_Nota_Fiscal.gotoBookmark(b);
            std::string desc = Q_Nota_Fiscal.fieldByName("DESCRICAO_SITUACAO").asString();
            if (desc == "Cancelada" || desc == "Denegada") continue;
            Value nota = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA");
            long long emitidas = data::valueAsInteger(U_KALDO::detail::valor(
                {"/*PRG#4492*/ SELECT COUNT(*) FROM KALDO_AGR.EMISSAO_RECEITUARIO E",
                 "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.ID_ITEM_SAIDA_PRODUTO = E.ID_ITEM_SAIDA_PRODUTO",
                 " WHERE I.SEQUENCIAL_NOTA_SAIDA = :nota"},
                {{"nota", nota}}));
            // Prescriptions that already exist are listed for printing and not issued again, so
            // repeating the click does not call the procedure twice for an invoice.
            if (emitidas > 0) {
                U_KALDO::InsereClausulaIn(1, nota);
                continue;
            }
            // Asked at the first invoice that needs it and then reused: with the first invoice
            // already issued and two more pending, the question comes at the second and the third
            // takes the same answer.
            if (agronomo.isNull()) {
                db.commitActive();   // the notes listed so far are kept while the lookup waits
                // Lists agronomists with an ART still open; DISTINCT shows one with several open
                // ARTs once.
                agronomo = billing::PesquisaSimples(this,
                                                    {"/*PRG#4492*/ SELECT DISTINCT A.NOME \"Nome\", A.ID_AGRONOMO \"Código\",",
                                                     "       A.CPF \"CPF\" FROM KALDO_AGR.AGRONOMO A",
                                                     "  JOIN KALDO_AGR.AGRONOMO_ART R ON R.ID_AGRONOMO = A.ID_AGRONOMO",
                                                     " WHERE R.ENCERRADO = 0 AND UPPER(A.NOME) LIKE :wordsearch",
                                                     " ORDER BY 1"},
                                                    2);
            }
            // With nobody chosen the invoice is left out of key 1. The value is still null, so the
            // next pending invoice asks again.
            if (agronomo.isNull()) continue;
            U_KALDO::InsereClausulaIn(1, nota);
            // An error raised by the procedure leaves the click before the commit below, so what
            // was done since the last commit is not committed here.
            U_KALDO::detail::executa({"/*PRG#4492*/ BEGIN",
                                      "  kaldo_agr.pkg_emissao_receituario.imprime_receituario(:id_agronomo,",
                                      "    :sequencial_nota_saida);",
                                      "END;"},
                                     {{"id_agronomo", agronomo}, {"sequencial_nota_saida", nota}});
        }
    }
    // the prescriptions issued stand before the print dialog waits
    db.commitActive();
    F_Receituarios->Q_ReceituarioB->open();
    F_Receituarios->showModal();
}

// Prints the prescriptions whose issue ids are under key 0. Other methods here put invoice ids
// under that same key, so the caller must fill it with ids of EMISSAO_RECEITUARIO first.
void TF_Nota_Faturada::Imprime_Receituario() {
    auto& q = *Q_Receituario;
    q.close();
    // The quantity to buy is converted with the box quantity, a null one counting as 1: method 'E'
    // divides, the others multiply. The area is that quantity over the dose: 10 sold in boxes of
    // 12 gives 120, and a dose of 2.5 gives 48; under 'E', 120 sold gives 10 and an area of 4. The
    // left joins keep a prescription whose crop, pest, client, property or agronomist is not
    // found, with those fields empty.
    q.sql = {
        "/*PRG#4492*/ SELECT ER.NUMERO_RECEITA, ART.NUMERO_ART, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,",
        "       'Nota Fiscal Nr. ' || N.NOTA_SAIDA NOTA_SAIDA,",
        "       PRO.NOME || ' / ' || PRO.ENDERECO || ' - ' || PRO.CIDADE NOME_PROPRIEDADE,",
        "       CU.DESCRICAO DESCRICAO_CULTURA, PG.NOME_VULGAR DIAGNOSTICO, P.DESCRICAO NOME_COMERCIAL,",
        "       ROUND(DECODE(P.METODO_CONVERSAO_UNIDADE, 'E', I.QUANTIDADE / NVL(P.QUANTIDADE_CAIXA, 1),",
        "                    I.QUANTIDADE * NVL(P.QUANTIDADE_CAIXA, 1)) / R.DOSE, 6) AREA,",
        "       UA.DESCRICAO DESCRICAO_UNIDADE_AREA,",
        "       TO_CHAR(R.DOSE, 'FM9990.000') || ' ' || R.CODIGO_UNIDADE_DOSE || '/' || R.CODIGO_UNIDADE_AREA",
        "         DOSAGEM_APLICACAO,",
        "       R.NUMERO_APLICACAO, R.FORMULACAO, R.CONCENTRACAO, R.EPOCA_APLICACAO, R.INTERVALO_SEGURANCA, R.MANEJO,",
        "       R.RECOMENDACAO, FA.DESCRICAO MODALIDADE_APLICACAO,",
        "       DECODE(P.METODO_CONVERSAO_UNIDADE, 'E', I.QUANTIDADE / NVL(P.QUANTIDADE_CAIXA, 1),",
        "              I.QUANTIDADE * NVL(P.QUANTIDADE_CAIXA, 1)) TOTAL_ADQUIRIR, U.CODIGO_UNIDADE_MEDIDA MEDIDA_ADQUIRIR,",
        "       AG.NOME NOME_AGRONOMO, AG.ENDERECO || ' ' || AG.BAIRRO || ' - ' || AG.CIDADE || '/' || AG.UF ENDERECO_AGRONOMO,",
        "       AG.CPF CPF_AGRONOMO, AG.CREA CREA_AGRONOMO, AG.VISTO VISTO_AGRONOMO, N.DATA_EMISSAO",
        "  FROM KALDO_AGR.EMISSAO_RECEITUARIO ER",
        "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.ID_ITEM_SAIDA_PRODUTO = ER.ID_ITEM_SAIDA_PRODUTO",
        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
        "  JOIN KALDO_VEN.PRODUTO U ON U.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
        "   AND U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA AND U.QUANTIDADE_CAIXA = 1",
        "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "   AND IP.SEQUENCIAL_PRODUTO = U.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_AGR.RECEITUARIO R ON R.SEQUENCIAL_PRODUTO = U.SEQUENCIAL_PRODUTO AND R.ID_CULTURA = IP.ID_CULTURA",
        "  LEFT JOIN KALDO_AGR.CULTURA CU ON CU.ID_CULTURA = R.ID_CULTURA",
        "  LEFT JOIN KALDO_AGR.PRAGA PG ON PG.ID_PRAGA = R.ID_PRAGA",
        "  LEFT JOIN KALDO_AGR.FORMA_APLICACAO FA ON FA.ID_FORMA_APLICACAO = R.ID_FORMA_APLICACAO",
        "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA UA ON UA.CODIGO_UNIDADE_MEDIDA = R.CODIGO_UNIDADE_AREA",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PRO ON PRO.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_AGR.AGRONOMO_ART ART ON ART.ID_AGRONOMO_ART = ER.ID_AGRONOMO_ART",
        "  LEFT JOIN KALDO_AGR.AGRONOMO AG ON AG.ID_AGRONOMO = ART.ID_AGRONOMO",
        " WHERE ER.ID_EMISSAO_RECEITUARIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        " ORDER BY N.NOTA_SAIDA, ER.NUMERO_RECEITA"};
    q.open();
    auto& p = RDReceituario;
    // 66 lines at six per inch make an 11-inch page. The fixed positions below count on this size,
    // so it is set before the printer is opened.
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = 166;
    p.TamanhoQteLPP = print::Seis;
    p.FonteTamanhoPadrao = print::S12cpp;
    p.SemAcento = true;
    p.Abrir();
    // When the setup is refused, the query and the printer are both closed before the Abort, since
    // no guard does it here.
    if (!p.Setup()) {
        q.close();
        p.Fechar();
        throw rtl::Abort();
    }
    auto t = [&q](const char* campo) { return q.fieldByName(campo).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        // The page break comes before each prescription but the first, so the print neither starts
        // nor ends with a blank page.
        if (q.recNo() > 1) p.Novapagina();
        // Positions are given as line, then column. The padding aligns numbers on the right: 42
        // gets six spaces in front to fill 8 characters.
        p.Imp(5, 49, rtl::padLeft(rtl::formatFloat("0", q.fieldByName("NUMERO_RECEITA").asFloat()), 8));
        p.Imp(5, 70, rtl::padLeft(rtl::formatFloat("0", q.fieldByName("NUMERO_ART").asFloat()), 12));
        p.Imp(8, 5, t("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(10, 60, t("NOTA_SAIDA"));
        p.Imp(11, 5, t("NOME_PROPRIEDADE"));
        p.Imp(14, 5, t("DESCRICAO_CULTURA"));
        p.Imp(14, 30, t("DIAGNOSTICO"));
        p.ImpF(18, 5, t("NOME_COMERCIAL"), {Fonte::comp17});
        // At least two and at most six decimals, matching the ROUND to 6 in the query: 48 prints
        // with two decimals, and 0.123456 keeps all six.
        p.ImpF(18, 30, rtl::padLeft(rtl::formatFloat(",0.00####", q.fieldByName("AREA").asFloat()), 12), {Fonte::comp17});
        p.ImpF(18, 40, t("DESCRICAO_UNIDADE_AREA"), {Fonte::comp17});
        p.Imp(18, 50, t("DOSAGEM_APLICACAO"));
        p.Imp(18, 78, rtl::padLeft(t("NUMERO_APLICACAO"), 3));
        p.ImpF(21, 5, t("FORMULACAO"), {Fonte::comp17});
        p.Imp(21, 30, t("MODALIDADE_APLICACAO"));
        p.Imp(21, 71, rtl::formatFloat(",0.0000", q.fieldByName("TOTAL_ADQUIRIR").asFloat()));
        p.Imp(21, 90, t("MEDIDA_ADQUIRIR"));
        p.ImpF(24, 5, t("CONCENTRACAO"), {Fonte::comp17});
        p.Imp(24, 30, t("EPOCA_APLICACAO"));
        p.Imp(24, 71, t("INTERVALO_SEGURANCA"));
        textoCompr(p, 26, t("MANEJO"), 11);
        textoCompr(p, 37, t("RECOMENDACAO"), 13);
        p.Imp(52, 26, t("NOME_AGRONOMO"));
        p.Imp(54, 12, t("ENDERECO_AGRONOMO"));
        // A missing issue date prints as blank, because converting the null would put a made-up
        // date on the paper.
        p.Imp(56, 7, q.fieldByName("DATA_EMISSAO").isNull() ? "" : rtl::dateToStr(q.fieldByName("DATA_EMISSAO").asDateTime()));
        p.Imp(56, 32, t("CPF_AGRONOMO"));
        p.Imp(56, 60, t("CREA_AGRONOMO"));
        p.Imp(56, 82, t("VISTO_AGRONOMO"));
    }
    q.close();
    p.Fechar();
}

// Takes the whole load, not the grid's selection: every invoice of it in situation G or I. The
// load comes from the current row, or from Romaneio() when the list is empty and has no row to
// read.
void TF_Nota_Faturada::b_ordem_entregaClick() {
    auto notas = U_KALDO::detail::abre({"/*PRG#4492*/ SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA",
                                        " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND SITUACAO IN ('G', 'I')",
                                        " ORDER BY SEQUENCIAL_ROMANEIO, SEQUENCIAL_NOTA_SAIDA"},
                                       {{"romaneio", Q_Nota_Fiscal.isEmpty() ? Value(Romaneio())
                                                                              : Q_Nota_Fiscal.fieldValue("SEQUENCIAL_ROMANEIO")}});
    if (notas->isEmpty()) {
        ui::messageDlg("Não há ordens de entrega a serem impressas !", MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Cleared only once there is something to print, so the Abort above leaves key 0 as it was.
    U_KALDO::LimpaClausulaIn(0);
    for (notas->first(); !notas->eof(); notas->next())
        U_KALDO::InsereClausulaIn(0, notas->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    data::Database::byName("Data_Base").commitActive();   // the key's notes, before the report's boxes
    OrdemEntrega->Mostra();
}

void TF_Nota_Faturada::ImprimeDocumentoSemValidade() {
    // The list is reloaded only when the report returns true; otherwise it stays as it is.
    if (ppReport_Doc->Mostra()) Ativa_Query(Romaneio());
}
