// Sardions loose service invoices: 64 x 165 form on the caller's printer, header repeated
// on every sheet, the invoice's own number.
#include "printing/invoices/U_ImpressaoNotaSaidaAvulsaServicoSardions.h"

#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;

namespace {

const char* const MOEDA = "###,###,##0.00";

struct Sardions {
    JanelaNotaAvulsaServico& w;
    print::MatrixPrinter& p;
    int linha = 0;
    bool cabecalhoImpresso = false;

    void Imprime_Cabecalho_Servico()
    {
        if (linha < 46) return;
        auto& q = *w.Q_NotaSaida;
        if (cabecalhoImpresso && !q.eof()) p.Novapagina();
        p.Imp(13, 2, rtl::padRight(texto(q, "DESCRICAO_NATUREZA_OPERACAO"), 30));
        p.Imp(13, 42, texto(q, "CODIGO_NATUREZA_OPERACAO"));
        const auto& emissao = q.fieldByName("DATA_EMISSAO");
        p.Imp(13, 60, emissao.isNull() ? std::string() : rtl::formatDateTime("dd/mm/yyyy", emissao.asDateTime()));
        p.ImpF(13, 140, texto(q, "NOTA_SAIDA"), {print::comp17});
        p.Imp(16, 13, texto(q, "NOME_CLIENTE"));
        p.Imp(17, 13, texto(q, "ENDERECO_CLIENTE"));
        p.Imp(17, 100, texto(q, "CIDADE_CLIENTE"));
        p.Imp(17, 150, texto(q, "UF_CLIENTE"));
        p.Imp(18, 13, documentoCliente(texto(q, "tipo_pessoa"), texto(q, "CNPJ_CLIENTE")));
        p.Imp(18, 75, texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
        linha = 22;
    }

    void Imprime_Texto_Linhas(const std::string& texto)
    {
        std::string t = U_KALDO::SubstituiTexto(Rotinas::RemoveCaracteresEspeciais(texto), "\n", "");
        std::size_t inicio = 0, cr;
        while ((cr = t.find('\r', inicio)) != std::string::npos) {
            p.Imp(linha++, 2, t.substr(inicio, cr - inicio));
            inicio = cr + 1;
        }
        p.Imp(linha, 2, t.substr(inicio));
    }

    void itens()
    {
        auto& q = *w.Q_NotaSaida;
        auto& i = *w.Q_Itens;
        i.close();
        i.paramByName("sequencial_nota_saida").setValue(q.fieldValue("sequencial_nota_saida"));
        i.open();
        linha = 22;
        for (i.first(); !i.eof(); i.next()) {
            std::string descricao =
                U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(i.fieldByName("DESCRICAO").asString()));
            double quantidade = i.fieldByName("QUANTIDADE").asFloat();
            p.Imp(linha, 1, Rotinas::PadLeftSpaces(texto(i, "CODIGO_PRODUTO"), 7));
            if (quantidade != 0) p.Imp(linha, 20, direita("00#.###", quantidade, 7));
            p.Imp(linha, 31, rtl::padRight(rtl::copy(descricao, 1, 84), 84));
            p.Imp(linha, 124, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
            p.Imp(linha, 150, direita(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
            if (rtl::length(descricao) > 84)
                for (int inicio : {85, 169, 253}) {
                    std::string parte = rtl::copy(descricao, inicio, 84);
                    if (parte.empty()) continue;
                    ++linha;
                    Imprime_Cabecalho_Servico();
                    p.Imp(linha, 31, parte);
                }
            ++linha;
            Imprime_Cabecalho_Servico();
        }
    }

    void nota(bool grava)
    {
        auto& q = *w.Q_NotaSaida;
        cabecalhoImpresso = false;
        linha = 55;
        Imprime_Cabecalho_Servico();
        cabecalhoImpresso = true;
        itens();
        // Observation and tax line stand at the foot of the sheet.
        if (linha < 47) linha = 47;
        if (!q.fieldByName("OBSERVACOES_CORPO").isNull()) {
            std::string obs = q.fieldByName("OBSERVACOES_CORPO").asString();
            for (int inicio : {1, 141, 281}) {
                std::string parte = rtl::copy(obs, inicio, 140);
                if (!parte.empty()) Imprime_Texto_Linhas(parte);
            }
        }
        if (linha < 54) linha = 54;
        auto& t = *w.Q_Tributacao;
        t.close();
        t.paramByName("sequencial_nota_saida").setValue(q.fieldValue("sequencial_nota_saida"));
        t.open();
        // An invoice without its tax row prints zeros in the tax columns.
        auto tributo = [&t](const char* campo) { return t.isEmpty() ? 0.0 : t.fieldByName(campo).asFloat(); };
        p.Imp(linha, 30, direita(MOEDA, tributo("BASE_CALCULO"), 7));
        p.Imp(linha, 48, direita("00#.###", tributo("ALIQUOTA"), 7));
        p.Imp(linha, 79, direita(MOEDA, tributo("IMPOSTO_DEBITADO"), 10));
        p.Imp(linha, 150, direita(MOEDA, q.fieldByName("VALOR_TOTAL").asFloat(), 10));
        // Set also in preview (its print button prints the job); a cancelled set-up drops the
        // job and leaves the electronic document as it was.
        if (grava)
            U_KALDO::detail::executa({"UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'",
                                      " WHERE ID_NOTA_FISCAL = (SELECT ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA",
                                      "                          WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida)"},
                                     {{"sequencial_nota_saida", q.fieldValue("sequencial_nota_saida")}});
    }
};

} // namespace

void ImpressaoNotaSaidaAvulsaServicoSardions(void* janela, void* impressora)
{
    auto* w = static_cast<JanelaNotaAvulsaServico*>(janela);
    auto* p = static_cast<print::MatrixPrinter*>(impressora);
    if (!w || !w->Q_NotaSaida || !w->Q_Itens || !w->Q_Tributacao || !p)
        throw rtl::Exception("Janela ou impressora da nota avulsa não informada.");
    p->TamanhoQteLinhas = 64;
    p->TamanhoQteColunas = 165;
    p->TamanhoQteLPP = print::Oito;
    p->FonteTamanhoPadrao = print::S20cpp;
    p->UsaGerenciadorImpr = true;
    p->Abrir();
    bool grava = p->Setup();
    auto& q = *w->Q_NotaSaida;
    q.close();
    q.open();
    q.first();
    Sardions s{*w, *p};
    while (!q.eof()) {
        s.nota(grava);
        q.next();
        if (!q.eof()) p->Novapagina();
    }
    q.close();
    p->Fechar();
}

} // namespace printing
