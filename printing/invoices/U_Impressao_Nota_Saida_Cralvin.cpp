// Cralvin layout: 66 x 96 form, invoice already numbered, continuation sheets of
// 14 item rows (13 after the first) with the carried total.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

void Impressao_Nota_Saida_Cralvin(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

const char* const EMISSAO_AUTORIZADA = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

struct Cralvin {
    static constexpr int N = 14;            // item rows on the first sheet
    static constexpr int PRIMEIRA = 20;     // first item line

    NotaFaturada& j;
    print::MatrixPrinter& p;
    int linha = 0;
    int noFolha = 0;
    double total = 0;
    std::string transporta = "N";
    int continuacao = 0;
    int folha = 0;
    int restantes = 0;
    int totalFolhas = 0;
    std::vector<std::pair<std::string, std::string>> classificacoes;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    std::string dinheiro(const char* campo) { return fmt("###,###,##0.00", num(campo)); }

    // Up to three pieces of 143 characters of the text joined into one line.
    void ImprimeObservacao(const std::string& texto)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(texto);
        for (int inicio : {1, 144, 287}) {
            std::string parte = rtl::copy(t, inicio, 143);
            if (parte.empty()) continue;
            p.Imp(linha, 2, parte);
            ++linha;
        }
    }

    // One line per carriage return; the last part does not advance the line.
    void ImprimeTextoQuebrado(const std::string& texto)
    {
        std::string t = Rotinas::RemoveCaracteresEspeciais(texto);
        if (t.find('\r') == std::string::npos) {
            p.Imp(linha, 2, t);
            return;
        }
        t = rtl::stringReplace(t, "\n", "", rtl::ReplaceAll);
        std::size_t inicio = 0, cr;
        while ((cr = t.find('\r', inicio)) != std::string::npos) {
            p.Imp(linha, 2, t.substr(inicio, cr + 1 - inicio));
            ++linha;
            inicio = cr + 1;
        }
        if (inicio < t.size()) p.Imp(linha, 2, t.substr(inicio));
    }

    bool seloFiscal()
    {
        auto& par = j.Q_Parametros;
        return par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1;
    }

    void cabecalho(bool primeira)
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.Imp(4, 106, "XX");
        p.ImpF(4, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.ImpF(9, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(9, 49, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(12, 2, texto(q(), "NOME_CLIENTE"));
        p.Imp(12, 104, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(12, 148, data(q(), "DATA_EMISSAO"));
        p.Imp(14, 4, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(14, 90, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(14, 124, texto(q(), "CEP_CLIENTE"));
        p.Imp(14, 148, data(q(), "DATA_SAIDA"));
        p.Imp(16, 4, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(16, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(16, 95, texto(q(), "UF_CLIENTE"));
        p.Imp(16, 106, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
        if (primeira && seloFiscal()) p.Imp(17, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    void asteriscos()
    {
        for (int l : {39, 41})
            for (int c : {12, 44, 80, 110, 138}) p.Imp(l, c, "******");
        p.Imp(44, 2, "****************");
        p.Imp(44, 98, "**");
        p.Imp(44, 102, "********");
        p.Imp(44, 128, "********");
        p.Imp(46, 2, "****************");
        p.Imp(46, 82, "****************");
        p.Imp(46, 120, "***");
        p.Imp(46, 128, "*********");
        p.Imp(48, 12, "***");
        p.Imp(48, 20, "*****");
        p.Imp(48, 116, "*******");
        p.Imp(48, 142, "*******");
    }

    void rodape()
    {
        p.Imp(61, 30, rtl::copy("Cliente: " + texto(q(), "NOME_CLIENTE"), 1, 60));
        p.Imp(61, 95, "Valor Total: " + dinheiro("VALOR_TOTAL"));
        if (!q().fieldByName("FILIAL_LOCAL_ENTREGA").isNull())
            p.Imp(62, 30, Rotinas::RemoveCaracteresEspeciais(
                              rtl::copy("Local de Entrega: " + texto(q(), "FILIAL_LOCAL_ENTREGA"), 1, 70)));
        p.ImpF(62, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
    }

    static std::string dois(int n) { return fmt("00", n); }

    void abreClassificacoes()
    {
        classificacoes.clear();
        auto c = U_KALDO::detail::abre(
            {" SELECT /*PRG#6197*/ DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, ",
             "        CF.CODIGO_NCM Classificacao_Fiscal ", "   FROM Kaldo_Fis.Classificacao_Fiscal CF, ",
             "        KALDO_VEN.PRODUTO P, ", "        KALDO_VEN.ITEM_SAIDA_PRODUTO NS ",
             "  WHERE CF.Id_Classificacao_Fiscal          = P.Id_Classificacao_Fiscal ",
             "    AND P.Sequencial_Produto                = NS.Sequencial_Produto ",
             "    AND NS.SEQUENCIAL_NOTA_SAIDA            = :SEQ_NOTA "},
            {{"SEQ_NOTA", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        for (c->first(); !c->eof(); c->next())
            classificacoes.emplace_back(c->fieldByName("Codigo_Classificacao").asString(),
                                        c->fieldByName("Classificacao_Fiscal").asString());
    }

    // A sheet is full: carry the total and, when rows follow, go on on a new sheet.
    void quebra()
    {
        transporta = "S";
        ++linha;
        p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", total));
        ++folha;
        p.Imp(36, 12, EMISSAO_AUTORIZADA);
        asteriscos();
        p.Imp(56, 2, "Folha " + dois(folha) + " / " + dois(totalFolhas) + " - Continua...");
        rodape();
        p.Novapagina();
        cabecalho(false);
        linha = PRIMEIRA - 1;
        --restantes;
        noFolha = 0;
    }

    // Returns the freight kind of the last row.
    data::Value itens()
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        i.sql.clear();
        i.sql = j.Q_Item_Nota_Frig.sql;
        i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        int linhas = 0;
        for (i.first(); !i.eof(); i.next()) ++linhas;
        i.first();
        // The first sheet holds N rows, each further one N - 1.
        totalFolhas = linhas <= N ? (linhas > 0 ? 1 : 0) : 1 + (linhas - N + N - 2) / (N - 1);
        restantes = totalFolhas;
        linha = PRIMEIRA - 1;
        int lidas = 0;
        data::Value tipoFrete;
        for (; !i.eof(); i.next()) {
            ++lidas;
            ++linha;
            if (transporta == "S" && total > 0) {
                p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt("###,###,##0.00", total));
                continuacao = 1;
                transporta = "N";
                ++linha;
            }
            ++noFolha;
            tipoFrete = i.fieldValue("TIPO_FRETE");
            double totalItem = i.fieldByName("TOTAL_ITEM").asFloat();
            bool produto = !i.fieldByName("CODIGO_PRODUTO").isNull();
            if (produto) {
                p.Imp(linha, 2, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
                p.Imp(linha, 12, texto(i, "DESCRICAO", 40));
                p.Imp(linha, 58, AlinhaDireita(fmt("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat()), 7));
                p.Imp(linha, 70, texto(i, "CODIGO_CLASSIFICACAO", 4));
                p.Imp(linha, 75, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, 81, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
                if (i.fieldByName("QUANTIDADE").asFloat() != 0)
                    p.Imp(linha, 87, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
                p.Imp(linha, 100, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, 120, direita("###,###,##0.00", totalItem, 10));
                p.Imp(linha, 136, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
            } else if (i.fieldByName("OBSERVACAO_CORPO").isNull()) {
                p.Imp(linha, 12, texto(i, "DESCRICAO", 40));
                if (totalItem > 0) p.Imp(linha, 120, direita("###,###,##0.00", totalItem, 10));
            } else {
                ImprimeTextoQuebrado(i.fieldByName("OBSERVACAO_CORPO").asString());
            }
            total += totalItem;
            // No break after the last row: it would leave an empty sheet.
            if (noFolha >= N - continuacao && linhas > N && lidas < linhas && restantes != 0) quebra();
        }
        return tipoFrete;
    }

    void observacoes()
    {
        if (num("TOTAL_PRODUTOS") != num("BASE_ICMS")) {
            abreObservacao(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            linha = 34;
            for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
                ImprimeObservacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
        }
        try {
            auto o = U_KALDO::detail::abre(
                {"SELECT /*PRG#6197*/ SUBSTR(REPLACE(PEDIDO.OBSERVACAO_CORPO_NOTA,CHR(13),''),1,85) OBSERVACAO   "
                 "FROM KALDO_VEN.PEDIDO                                                 , KALDO_MAT.NOTA_SAIDA     "
                 "                                    WHERE NOTA_SAIDA.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO "
                 "       AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = :Sequencial_Nota_Saida   "},
                {{"Sequencial_Nota_Saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
            linha = 36;
            for (o->first(); !o->eof(); o->next()) ImprimeObservacao(o->fieldByName("OBSERVACAO").asString());
        } catch (const std::exception&) {
            // The order's note is optional on this form.
        }
        if (totalFolhas > 1) p.Imp(36, 88, EMISSAO_AUTORIZADA);
    }

    void totais()
    {
        if (!q().fieldByName("OBSERVACOES").isNull()) p.Imp(38, 40, texto(q(), "OBSERVACOES"));
        p.Imp(39, 12, dinheiro("BASE_ICMS"));
        p.Imp(39, 44, dinheiro("IMPOSTO_ICMS"));
        p.Imp(39, 80, "0,00");
        p.Imp(39, 110, "0,00");
        p.Imp(39, 138, dinheiro("TOTAL_PRODUTOS"));
        p.Imp(41, 12, caixaFrete(j));
        p.Imp(41, 44, "0,00");
        p.Imp(41, 80, dinheiro("DESPESAS_ACESSORIAS"));
        p.Imp(41, 110, dinheiro("VALOR_TOTAL_IPI"));
        p.Imp(41, 138, dinheiro("VALOR_TOTAL"));
        p.Imp(44, 2, texto(q(), "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(44, 99, texto(q(), "TIPO_FRETE"));
        p.ImpF(44, 102, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        p.Imp(44, 128, texto(q(), "CGC_TRANSPORTADORA"));
        p.Imp(46, 2, texto(q(), "ENDERECO_TRANSPORTADORA"));
        p.Imp(46, 82, texto(q(), "CIDADE_TRANSPORTADORA"));
        p.Imp(46, 120, texto(q(), "UF_TRANSPORTADORA"));
        p.Imp(46, 128, texto(q(), "INSCRICAO_ESTADUAL_TRANSP"));
        if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(48, 12, texto(q(), "QUANTIDADE_VOLUMES"));
        p.Imp(48, 20, texto(q(), "ESPECIE_VOLUMES"));
        std::string especie = rtl::trim(texto(q(), "ESPECIE"));
        std::string categoria = rtl::trim(texto(q(), "CATEGORIA_PEDIDO_NOTA"));
        if (especie != "NS" && especie != "NA" && categoria != "99" && categoria != "150")
            p.Imp(48, 50, texto(q(), "MARCA"));
        p.Imp(48, 116, fmt("###.00", num("PESO_BRUTO")));
        p.Imp(48, 142, fmt("###.00", num("PESO_LIQUIDO")));
        p.Imp(49, 30, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
    }

    void resumoEPauta()
    {
        auto& par = j.Q_Parametros;
        double percentualBase = par.active() && !par.isEmpty() ? par.fieldByName("PERCENTUAL_BASE").asFloat() : 0;
        if (percentualBase == 0) {
            p.Imp(50, 2, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
            linha = 50;
            auto& r = j.Q_Resumo;
            r.close();
            r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            r.open();
            for (r.first(); !r.eof(); r.next()) {
                ++linha;
                p.Imp(linha, 2, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
                p.Imp(linha, 11, direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
                p.Imp(linha, 24, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
                p.Imp(linha, 49, direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
                p.Imp(linha, 66, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
            }
        }
        int titulo = linha == 52 ? 53 : 52;
        int limite = totalFolhas > 1 ? 55 : 56;
        data::Value tabela = U_KALDO::detail::valor({"SELECT /*PRG#6197*/ C.tabela_pauta  ", "  FROM kaldo.config_kaldo C"});
        linha = titulo;
        bool primeira = true;
        auto& i = j.Q_Item_Nota;
        for (i.first(); !i.eof(); i.next()) {
            auto& red = j.Q_VerificaReducao;
            red.close();
            red.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
            red.paramByName("Sequencial_Pedido").setValue(q().fieldValue("SEQUENCIAL_PEDIDO"));
            red.open();
            auto& pauta = j.Q_VerificaPauta;
            pauta.close();
            pauta.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
            pauta.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
            pauta.open();
            if (pauta.isEmpty()) continue;
            double preco = pauta.fieldByName("PRECO").asFloat();
            if (preco <= i.fieldByName("VALOR_UNITARIO").asFloat() || linha >= limite) continue;
            ++linha;
            double basePauta = i.fieldByName("PESO_LIQUIDO").asFloat() * preco;
            double reducao = 0, aliquota = 0;
            if (!red.isEmpty() && !red.fieldByName("reducao").isNull() && !red.fieldByName("aliquota").isNull()) {
                reducao = red.fieldByName("reducao").asFloat() / 100;
                aliquota = red.fieldByName("aliquota").asFloat() / 100;
            }
            double base = (basePauta - i.fieldByName("TOTAL_ITEM").asFloat()) * (1 - reducao);
            double icms = base * aliquota;
            if (primeira) p.Imp(titulo, 2, "Pauta Fiscal:   Produto   Base Calculo   ICMS");
            primeira = false;
            p.Imp(linha, 16, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
            p.Imp(linha, 28, direita("#,###,##0.00", base, 12));
            p.Imp(linha, 35, direita("#,###,##0.00", icms, 12));
        }
    }

    void exportacao()
    {
        data::Value contrato = U_KALDO::detail::valor(
            {"SELECT /*PRG#6197*/ KALDO_PCP.NUMERO_CONTRATO(N.SEQUENCIAL_NOTA_SAIDA) NUMERO_CONTRATO ",
             "  FROM KALDO_MAT.NOTA_SAIDA N", " WHERE N.SEQUENCIAL_NOTA_SAIDA =:seq_nota_saida"},
            {{"seq_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        p.Imp(49, 60, data::valueAsString(contrato));
        auto nota = U_KALDO::detail::abre(
            {" select /*PRG#6197*/ REPLACE(observacao_nota,CHR(13),'') observacao from kaldo_ven.pedido ",
             "  where sequencial_pedido = :sequencial "},
            {{"sequencial", q().fieldValue("SEQUENCIAL_PEDIDO")}});
        if (!nota->isEmpty()) {
            std::string t = nota->fieldByName("observacao").asString();
            int tamanho = rtl::length(t);
            for (int k = 0; k < 3; ++k)
                if (k == 0 || tamanho > 73 * k) p.Imp(50 + k, 2, rtl::copy(t, 1 + 73 * k, 73));
        }
        auto cotacao = U_KALDO::detail::abre(
            {"           SELECT /*PRG#6197*/ ", "                  'COTACAO ' || m.descricao || ' R$' desc_cotacao,   ",
             "                                   C.valor_taxa_cambio valor_cotacao   ",
             "                              FROM kaldo_ven.container_produto CP,     ",
             "                                   kaldo_ven.invoice I,                ",
             "                                   kaldo_ven.container C,               ",
             "                                   kaldo_ven.ordem_venda O,             ",
             "                                   kaldo_fin.indice m                   ",
             "                             WHERE CP.id_container       = C.id_container  ",
             "                               AND I.id_invoice          = C.id_invoice    ",
             "                               AND i.id_ordem_venda      = O.id_ordem_venda ",
             "                               AND o.codigo_moeda        = m.codigo_indice   ",
             "                               AND C.sequencial_pedido   = :sequencial_pedido "},
            {{"sequencial_pedido", q().fieldValue("SEQUENCIAL_PEDIDO")}});
        if (!cotacao->isEmpty())
            p.Imp(53, 2, cotacao->fieldByName("desc_cotacao").asString() +
                             fmt("###,###,##0.000", cotacao->fieldByName("valor_cotacao").asFloat()));
    }

    void nota()
    {
        portaDoTipoFaturamento(j, p);
        p.Abrir();
        j.numero_nota_inicial = num("NOTA_SAIDA");
        linha = 0;
        noFolha = 0;
        total = 0;
        transporta = "N";
        continuacao = 0;
        folha = 0;
        cabecalho(true);
        abreClassificacoes();
        data::Value tipoFrete = itens();
        ++linha;
        std::string ncm;
        for (const auto& [codigo, classificacao] : classificacoes) ncm += (ncm.empty() ? "" : " / ") + classificacao;
        p.Imp(linha, 2, "NCM: " + ncm);
        observacoes();
        abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais();
        bool comEstado = !rtl::trim(texto(q(), "UF_CLIENTE")).empty();
        if (comEstado)
            resumoEPauta();
        else
            exportacao();
        if (totalFolhas > 1) p.Imp(comEstado ? 56 : 58, 2, "Folha " + dois(totalFolhas) + " / " + dois(totalFolhas));
        int base = comEstado ? 57 : 59;
        for (std::size_t k = 0; k < classificacoes.size() && k < 8; ++k)
            p.Imp(base + int(k / 4), 2 + 16 * int(k % 4), classificacoes[k].first + "-" + classificacoes[k].second);
        rodape();
        bool preview = p.OpcoesPreview.Preview;
        // The job ends before the marking: an invoice whose output failed stays unmarked.
        p.Fechar();
        if (!preview) marcaPropria(j, Serie::Obrigatoria);
    }
};

} // namespace

void Impressao_Nota_Saida_Cralvin(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = 96;
    p.TamanhoQteLPP = print::Seis;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = false;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    for (; !q.eof(); q.next()) {
        Cralvin layout{j, p};
        layout.nota();
    }
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_cralvin, Impressao_Nota_Saida_Cralvin)

} // namespace printing
