#include "printing/invoices/NotaLimitada.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;

std::string NotaLimitada::dinheiro(const char* campo) { return fmt("###,###,##0.00", num(campo)); }

bool NotaLimitada::comEstado() { return !rtl::trim(texto(q(), "UF_CLIENTE")).empty(); }

void NotaLimitada::destinatario(int linhaNatureza, int linhaNome, int linhaEndereco, int linhaCidade,
                                int linhaSaida)
{
    bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
    p.Imp(linhaNatureza, 12, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40));
    p.Imp(linhaNatureza, 58, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
    p.Imp(linhaNome, 12, texto(q(), "NOME_CLIENTE"));
    p.Imp(linhaNome, 110, estrangeiro ? "00.000.000/0000-00"
                                      : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
    p.Imp(linhaNome, 149, data(q(), "DATA_EMISSAO"));
    if (linhaSaida < linhaEndereco) p.Imp(linhaSaida, 149, data(q(), "DATA_SAIDA"));
    p.Imp(linhaEndereco, 12, texto(q(), "ENDERECO_CLIENTE"));
    p.Imp(linhaEndereco, 86, texto(q(), "BAIRRO_CLIENTE"));
    p.Imp(linhaEndereco, 120, texto(q(), "CEP_CLIENTE"));
    if (linhaSaida >= linhaEndereco) p.Imp(linhaSaida, 149, data(q(), "DATA_SAIDA"));
    p.Imp(linhaCidade, 12, texto(q(), "CIDADE_CLIENTE"));
    p.Imp(linhaCidade, 66, texto(q(), "FONE_CLIENTE"));
    p.Imp(linhaCidade, 97, texto(q(), "UF_CLIENTE"));
    p.Imp(linhaCidade, 104, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
}

void NotaLimitada::totais(int linhaImpostos, int linhaValores, bool substituicao)
{
    caixaTotais(p, j, linhaImpostos, linhaValores, {23, 52, 83, 111, 141}, substituicao);
}

void NotaLimitada::transportadora(int linhaNome, int linhaEndereco, int linhaVolumes, int colunaFrete)
{
    caixaTransportadora(p, q(), linhaNome, {12, colunaFrete, colunaFrete + 5, 133}, linhaEndereco, {12, 87, 127, 133},
                        texto(q(), "CGC_TRANSPORTADORA"));
    caixaVolumes(p, q(), linhaVolumes, {15, 28, 59, 120, 141});
}

void NotaLimitada::ImprimeObservacao(const std::string& texto)
{
    std::string t = U_KALDO::TextoEmLinhaUnica(texto);
    for (int k = 0; k < 3; ++k) {
        std::string parte = rtl::copy(t, 1 + k * larguraObservacao, larguraObservacao);
        if (parte.empty()) continue;
        p.Imp(linha, colunaTexto, parte);
        ++linha;
        ++contagem;
    }
}

void NotaLimitada::ImprimeTextoQuebrado(const std::string& texto)
{
    int n = textoQuebrado(p, linha, colunaTexto, texto);
    linha += n;
    contagem += n;
}

double NotaLimitada::percentualBase()
{
    auto& par = j.Q_Parametros;
    return par.active() && !par.isEmpty() ? par.fieldByName("PERCENTUAL_BASE").asFloat() : 0;
}

static std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

void NotaLimitada::linhaProduto(data::Query& i)
{
    const auto& c = colunas;
    p.Imp(linha, c.codigo, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
    p.Imp(linha, c.descricao, texto(i, "DESCRICAO", 45));
    if (i.fieldByName("QUANTIDADE").asFloat() != 0)
        p.Imp(linha, c.quantidade, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
    p.Imp(linha, c.cst, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    p.Imp(linha, c.unidade, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
    p.Imp(linha, c.peso, AlinhaDireita(fmt("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat()), 7));
    p.Imp(linha, c.unitario, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
    p.Imp(linha, c.total, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
    if (!isento) p.Imp(linha, c.aliquota, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
}

void NotaLimitada::linhaDesconto(data::Query& i)
{
    std::string d = texto(i, "DESCRICAO");
    if (d != ".") p.Imp(linha, 20, rtl::copy(d, 1, 40));
    double v = i.fieldByName("TOTAL_ITEM").asFloat();
    if (v > 0) p.Imp(linha, 145, direita("###,###,##0.00", v, 10));
}

void NotaLimitada::linhaCorpo(data::Query& i)
{
    ImprimeTextoQuebrado(i.fieldByName("OBSERVACAO_CORPO").asString());
    double d = i.fieldByName("DESCONTO_SUFRAMA").asFloat();
    if (d != 0) p.Imp(linha, 145, AlinhaDireita(fmt("###,###,##0.00", d), 10));
}

void NotaLimitada::resumo(int linhaTitulo)
{
    if (percentualBase() != 0) return;
    auto& r = j.Q_Resumo;
    r.close();
    r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    r.open();
    linha = linhaTitulo;
    for (r.first(); !r.eof(); r.next()) {
        p.Imp(linhaTitulo, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
        ++linha;
        p.Imp(linha, 98, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
        p.Imp(linha, 104, direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
        p.Imp(linha, 117, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
        p.Imp(linha, 135, direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
        p.Imp(linha, 152, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
    }
}

void NotaLimitada::pauta(int linhaPauta, int linhaTitulo, int limite, bool descendo)
{
    data::Value tabela =
        U_KALDO::detail::valor({"SELECT /*PRG#" + prg + "*/ C.tabela_pauta  ", "  FROM kaldo.config_kaldo C"});
    linha = linhaTitulo;
    int produto = 12, preco = 21, entradas = 0;
    auto& i = j.Q_Item_Nota;
    for (i.first(); !i.eof(); i.next()) {
        auto& t = j.Q_VerificaPauta;
        t.close();
        t.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
        t.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
        t.open();
        if (t.isEmpty() || t.fieldByName("PRECO").asFloat() <= i.fieldByName("VALOR_UNITARIO").asFloat()) continue;
        ++entradas;
        if (entradas > 12) continue;
        if (descendo) {
            const int porGrupo = limite - linhaTitulo - 1;
            linha = linhaTitulo + 1 + (entradas - 1) % porGrupo;
            produto = 12 + 24 * ((entradas - 1) / porGrupo);
            preco = produto + 9;
        } else {
            if (linha >= limite) continue;
            ++linha;
        }
        if (entradas == 1) {
            p.Imp(linhaPauta, 12, "Pauta Fiscal:");
            p.Imp(linhaTitulo, produto, "Produto   Valor Pauta");
        }
        p.Imp(linha, produto, Rotinas::PadLeftSpaces(texto(i, "CODIGO_PRODUTO"), 7));
        p.Imp(linha, preco, direita("#,###,##0.00", t.fieldByName("PRECO").asFloat(), 12));
        if (descendo) continue;
        // Later entries side by side on the next line, 24 columns apart.
        linha = linhaTitulo + 1;
        produto += 24;
        preco += 24;
    }
}

void NotaLimitada::letras(int l)
{
    const int c[] = {97, 113, 129, 145};
    for (std::size_t k = 0; k < classificacoes.size() && k < 8; ++k)
        p.Imp(l + int(k / 4), c[k % 4], classificacoes[k].first + "-" + classificacoes[k].second);
}

void NotaLimitada::abreClassificacoes()
{
    classificacoes = classificacoesDaNota(q(), prg);
}

void NotaLimitada::duplicata(int n, data::Query& f)
{
    const int c[] = {59, 85, 113, 139};
    int coluna = c[n - 1];
    p.Imp(linhasDuplicata[0], coluna, Rotinas::PadLeftSpaces(texto(f, "numero_titulo"), 20));
    p.Imp(linhasDuplicata[1], coluna, Rotinas::PadLeftSpaces(data(f, "data_vencimento"), 20));
    p.Imp(linhasDuplicata[2], coluna, Rotinas::PadLeftSpaces(fmt("###,###,##0.00", f.fieldByName("valor").asFloat()), 20));
}

void NotaLimitada::duplicatas()
{
    auto& f = j.Q_Fatura;
    f.close();
    f.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    f.open();
    int n = 0;
    for (f.first(); !f.eof() && n < 4; f.next()) duplicata(++n, f);
}

void NotaLimitada::itens()
{
    auto& i = j.Q_Item_Nota;
    i.close();
    i.sql.clear();
    i.sql = j.Q_Item_Nota_Frig.sql;
    i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    i.open();
    linha = linhaItens;
    for (i.first(); !i.eof(); i.next()) {
        ++linha;
        ++contagem;
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            linhaProduto(i);
        else if (i.fieldByName("OBSERVACAO_CORPO").isNull())
            linhaDesconto(i);
        else
            linhaCorpo(i);
    }
}

void NotaLimitada::nota(Numerador& numerador)
{
    // Nothing is numbered or marked after a cancelled set-up or in a preview; a reprint
    // keeps the invoice's own number.
    bool grava = iniciaNota(p) && !jaImpressa(q());
    numero = numeroNota(j, numerador, grava);
    contagem = 0;
    cabecalho();
    isento = isentoSuframa(q());
    if (grava) atualizaTitulos(j, numerador, numero);
    duplicatas();
    itens();
    ++linha;
    abreObservacao(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
        ImprimeObservacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
    if (contagem > limite) itensDemais();
    data::Value tipoFrete;
    auto& i = j.Q_Item_Nota;
    if (!i.isEmpty()) {
        i.last();
        tipoFrete = i.fieldValue("TIPO_FRETE");
    }
    abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
    abreClassificacoes();
    fimDaNota();
    // Marked with its number and titles in one transaction, committed as the job goes out.
    if (grava) marcaNotaC(j, numerador, numero);
    else if (formularioAvancaSempre && j.controla_formulario > 0) j.numero_nota_inicial += 1;
    p.Fechar();
}

} // namespace printing
