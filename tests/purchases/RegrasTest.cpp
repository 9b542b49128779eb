// Rules of the purchase invoices that need no database: series, number kinds, complement
// chains, the search bar's conditions, the manifestation's events and answers.
#include <gtest/gtest.h>

#include "framework/routines/Verificacoes.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Manifestacao.h"
#include "purchases/PesquisaNotaEntrada.h"
#include "purchases/RegrasNotaEntrada.h"
#include "tests/purchases/Fixture.h"

using namespace purchases;

TEST(RegrasNotaEntrada, RuralProducerSeriesLieBetween920And969) {
    struct Case { const char* serie; bool valida; };
    for (const Case& c : {Case{"919", false}, {"920", true}, {"969", true}, {"970", false}, {"", true}, {"A", false}})
        EXPECT_EQ(SerieProdutorRuralValida(c.serie), c.valida) << c.serie;
}

TEST(RegrasNotaEntrada, OwnNumberKindAndOriginOfAReturn) {
    EXPECT_EQ(TipoNumeroNota(1, 1), "DS");
    EXPECT_EQ(TipoNumeroNota(0, 1), "NEP");
    EXPECT_EQ(TipoNumeroNota(0, 0), "NE");
    EXPECT_EQ(OrigemNotaDevolucao(1), "D");
    EXPECT_EQ(OrigemNotaDevolucao(0), "M");
}

// The framework's check, as the manifestation and the invoice check call it.
TEST(RegrasNotaEntrada, AccessKeysNeed44DigitsAndTheirCheckDigit) {
    std::string k = chaveNFe(123);
    EXPECT_TRUE(U_KALDO::ChaveAcessoValida(k));
    std::string errada = k;
    errada.back() = errada.back() == '9' ? '0' : char(errada.back() + 1);
    EXPECT_FALSE(U_KALDO::ChaveAcessoValida(errada));
    EXPECT_FALSE(U_KALDO::ChaveAcessoValida(k.substr(0, 43)));
    EXPECT_FALSE(U_KALDO::ChaveAcessoValida(k.substr(0, 43) + "'"));
    EXPECT_FALSE(U_KALDO::ChaveAcessoValida("' OR 1=1 --"));
}

// C complements B, B complements A: the chain leads to A; a chain that comes back is refused.
TEST(RegrasNotaEntrada, ComplementChainLeadsToItsFirstInvoiceAndCyclesAreRefused) {
    std::map<double, TRetornoNFOrigem> notas;
    auto nf = [](double seq, double numero, double complemento) {
        TRetornoNFOrigem n;
        n.sequencial_nota_entrada = seq;
        n.Nota_Entrada = numero;
        n.Serie = "1";
        n.Nota_Complemento = complemento;
        n.Serie_Complemento = complemento ? "1" : "";
        return n;
    };
    notas[1] = nf(1, 100, 0);
    notas[2] = nf(2, 200, 100);
    notas[3] = nf(3, 300, 200);
    auto busca = [&notas](const TRetornoNFOrigem& atual) -> std::optional<TRetornoNFOrigem> {
        for (auto& [s, n] : notas)
            if (atual.Nota_Complemento && n.Nota_Entrada == atual.Nota_Complemento) return n;
        return std::nullopt;
    };
    EXPECT_EQ(BuscaNFOrigem(notas[3], busca).Nota_Entrada, 100);
    notas[1].Nota_Complemento = 300;
    EXPECT_THROW(BuscaNFOrigem(notas[3], busca), rtl::Exception);
}

TEST(PesquisaNotaEntrada, ConditionsBindTheValueAndSearchKeysByTheirDigits) {
    struct Case {
        AbaNotaEntrada aba; int campo; const char* operador; const char* texto;
        const char* sql; data::Value valor;
    };
    const Case casos[] = {
        {AbaNotaEntrada::NotasEntrada, cpChaveAcesso, "=", " 35-2406.1122/2333 ", " AND N.CHAVE_ACESSO_NFE = :PESQUISA_VALOR",
         data::Value("35240611222333")},
        {AbaNotaEntrada::NotasEntrada, cpNomeEmitente, "Contendo", "O'BRIEN", " AND DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, "
         "F.RAZAO_SOCIAL) LIKE :PESQUISA_VALOR", data::Value("%O'BRIEN%")},
        {AbaNotaEntrada::ImportacaoXML, cpDocumento, ">=", "150", " AND MDE.NNF >= :PESQUISA_VALOR", data::Value(150.0)},
        {AbaNotaEntrada::ImportacaoXML, cpCpfCnpjEmitente, "Iniciado", "44.555", " AND MDE.CNPJ_EMITENTE LIKE :PESQUISA_VALOR", data::Value("44555%")},
        {AbaNotaEntrada::MultiCTe, cpChaveAcesso, "Finalizado", "9", " AND I.CTE_CHAVE_ACESSO LIKE :PESQUISA_VALOR",
         data::Value("%9")},
    };
    for (const Case& c : casos) {
        auto cond = MontaCondicao(c.aba, c.campo, c.operador, c.texto);
        ASSERT_TRUE(cond) << c.texto;
        EXPECT_EQ(cond->sql, c.sql);
        EXPECT_EQ(cond->valor, c.valor) << c.texto;
    }
    EXPECT_FALSE(MontaCondicao(AbaNotaEntrada::NotasEntrada, cpDocumento, "=", "  "));
    auto invalido = ValidaValorPesquisa(cpDocumento, "12A");
    ASSERT_TRUE(invalido);
    EXPECT_EQ(invalido->mensagem, "Conteúdo digitado é inválido para pesquisar o campo \"Documento\".");
    EXPECT_FALSE(ValidaValorPesquisa(cpNomeEmitente, "12A"));
}

TEST(Manifestacao, EventsAnswersAndColours) {
    EXPECT_EQ(DescricaoEvento("CO", false), "Confirmação da Operação");
    EXPECT_EQ(DescricaoEvento("9", false), "");
    EXPECT_EQ(DescricaoEvento("CX", false), "");
    EXPECT_EQ(DescricaoEvento("CX", true), "Cancelamento Desacordo");
    const char* tipos[] = {"2", "1", "3", "4", "1", "2"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TipoEventoManifesto(i), tipos[i]);
    EXPECT_TRUE(EnviaJustificativa("NFE", 2));
    EXPECT_FALSE(EnviaJustificativa("NFE", 0));
    EXPECT_TRUE(EnviaJustificativa("CTE", 4));
    EXPECT_EQ(InterpretaResposta("AUTORIZADA|135|Evento registrado", "|"), RespostaManifesto::Sucesso);
    EXPECT_EQ(InterpretaResposta("Rejeição: Duplicidade de evento", "|"), RespostaManifesto::JaExecutada);
    EXPECT_EQ(InterpretaResposta("REJEITADA|215 - Falha no schema", "|"), RespostaManifesto::Rejeitada);
    EXPECT_EQ(InterpretaResposta("EXCEPTION: timeout", "|"), RespostaManifesto::Excecao);
    EXPECT_EQ(InterpretaResposta("NAO AUTORIZADA", "|"), RespostaManifesto::Outra);
    EXPECT_EQ(EnderecoManager(" HTTPS://edoc.local ", "8443"), "HTTPS://edoc.local:8443");
    EXPECT_EQ(EnderecoManager("edoc.local", "80"), "http://edoc.local:80");
    EXPECT_TRUE(DocumentoRiscado("CANCELADA"));
    EXPECT_FALSE(DocumentoRiscado("autorizada"));
    EXPECT_EQ(LegendaDocumento({"AUTORIZADA", "Não", "Não", "Não", "", "N"}), LegendaImportacao::Pendente);
    EXPECT_EQ(LegendaDocumento({"AUTORIZADA", "Sim", "Não", "Não", "CC", "S"}), LegendaImportacao::Manifestado);
    EXPECT_EQ(LegendaDocumento({"AUTORIZADA", "Sim/Confirmado", "Sim", "Não", "1", "S"}), LegendaImportacao::XmlBaixado);
    EXPECT_EQ(LegendaDocumento({"AUTORIZADA", "Sim", "Não", "Não", "OR", "S"}),
              LegendaImportacao::ManifestadoDesconhecimento);
}

TEST(DocumentoRecebido, NFeVersionTakesTheLaterMatch) {
    EXPECT_EQ(VersaoXMLNFe("<nfeProc versao=\"4.00\"><x versao=\"3.10\"/></nfeProc>"), "4.00");
    EXPECT_EQ(VersaoXMLNFe("<nfeProc versao=\"3.10\"/>"), "3.10");
    EXPECT_EQ(VersaoXMLNFe("<nfeProc versao=\"2.00\"/>"), "2.00");
    EXPECT_EQ(VersaoXMLNFe("<nfeProc/>"), "");
}
