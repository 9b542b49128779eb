#include "printing/loose/NumeracaoAvulsa.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing::avulsa {

std::string sqlNumeracao(const std::string& comentario)
{
    return "BEGIN"
           " UPDATE " + comentario + "KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', UF = :UF, NOTA_SAIDA = :nota"
           "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
           " UPDATE KALDO_FIN.TITULO_RECEBER"
           "    SET NUMERO_TITULO = TO_CHAR(:nota) ||"
           "        CASE WHEN INSTR(NUMERO_TITULO, '-') > 0 THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) END"
           "  WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER"
           "         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida);"
           " UPDATE " + comentario + "KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :nota WHERE CODIGO_EMPRESA = :empresa;"
           "END;";
}

std::string sqlFechamento(const std::string& comentario)
{
    return "BEGIN"
           " UPDATE " + comentario + "KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
           " COMMIT;"
           "END;";
}

double pulaZero(double n)
{
    std::string t = rtl::floatToStr(n);
    int tamanho = rtl::length(t);
    if (tamanho > 6 && rtl::copy(t, tamanho - 5, 6) == "000000") return n + 1;
    return n;
}

double proximoNumero(const data::Query& cab, std::map<double, double>& ultimoNumero, bool& travou,
                     std::vector<Marcacao>& marcar, const std::string& comentario)
{
    auto& db = data::Database::byName("Data_Base");
    if (!travou) {
        if (!db.inTransaction()) db.startTransaction();
        U_KALDO::detail::executa({"Begin ", "lock table kaldo_mat.nota_saida_sequencia in exclusive mode; ", "End; "});
        travou = true;
    }
    const double empresa = cab.fieldByName("CODIGO_EMPRESA").asFloat();
    double proxima;
    if (auto it = ultimoNumero.find(empresa); it != ultimoNumero.end()) {
        proxima = it->second + 1;
    } else {
        proxima = data::valueAsFloat(U_KALDO::detail::valor(
            {"Select " + comentario + "Max(sequencia_nota) + 1 proxima_nota ", "  from kaldo_mat.nota_saida_sequencia ",
             " where codigo_empresa = :empresa "},
            {{"empresa", cab.fieldValue("CODIGO_EMPRESA")}}));
    }
    proxima = pulaZero(proxima);
    ultimoNumero[empresa] = proxima;
    marcar.push_back({true, cab.fieldValue("SEQUENCIAL_NOTA_SAIDA"), data::Value(proxima),
                      cab.fieldValue("CODIGO_EMPRESA"), cab.fieldValue("UF_CLIENTE")});
    return proxima;
}

void gravaNumeracao(ui::Component* owner, const std::vector<Marcacao>& marcar, bool previa, bool& travou,
                    const std::string& comentario)
{
    auto& db = data::Database::byName("Data_Base");
    if (!previa) {
        const std::string sql = sqlNumeracao(comentario);
        for (const Marcacao& m : marcar) {
            if (!m.numerar) continue;
            data::Query* b = novaConsulta(owner, "Q_Numeracao", sql);
            b->paramByName("UF").setValue(m.uf);
            b->paramByName("nota").setValue(m.nota);
            b->paramByName("sequencial_nota_saida").setValue(m.sequencial);
            b->paramByName("empresa").setValue(m.empresa);
            b->execSql();
        }
    }
    if (travou) {
        if (previa) db.rollback();
        else if (db.inTransaction()) db.commit();
        travou = false;
    }
    if (!previa) {
        const std::string sql = sqlFechamento(comentario);
        for (const Marcacao& m : marcar) {
            data::Query* b = novaConsulta(owner, "Q_Fechamento", sql);
            b->paramByName("sequencial_nota_saida").setValue(m.sequencial);
            b->execSql();
        }
    }
}

void imprimeNumeradas(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                      const std::string& sqlCabecalho, const std::function<void(double nota)>& folha)
{
    preparaPagina(p, {.linhas = 66, .colunas = 166, .lpp = {}, .fonte = print::S12cpp, .usaGerenciador = {}});
    p.Abrir();
    if (!p.Setup()) {
        p.Fechar();
        frame::abortaSilencioso();
    }
    const bool previa = p.OpcoesPreview.Preview;
    cab = abreCabecalho(owner, sqlCabecalho);

    auto& db = data::Database::byName("Data_Base");
    std::map<double, double> ultimoNumero;   // numbers given in this run, by company
    bool travou = false;
    std::vector<Marcacao> marcar;
    try {
        while (!cab->eof()) {
            const data::Query& q = *cab;
            const double nota = frame::jaImpressa(q) ? q.fieldByName("NOTA_SAIDA").asFloat()
                                                     : proximoNumero(q, ultimoNumero, travou, marcar);
            folha(nota);
            cab->next();
            if (!cab->eof()) p.Novapagina();
        }
        cab->close();
        p.Fechar();

        // Numbered and marked once the job has gone out, never from a preview.
        gravaNumeracao(owner, marcar, previa, travou);
    } catch (...) {
        if (travou && db.inTransaction()) db.rollback();
        throw;
    }
}

} // namespace printing::avulsa
