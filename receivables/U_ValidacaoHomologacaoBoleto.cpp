/*
 * Compares the boleto configuration behind a title with the one stored for its bank account and
 * charging species. ValidarHomologacaoBoleto drives it: it clears the old divergences, loads the
 * stored row, builds the current key and then either stores that key or compares it position by
 * position. The key is the configuration values joined with "|", in the order of one table that
 * also gives the labels. The helpers share one module-wide record, which must be loaded before
 * they run. HomologaContaBoleto is a separate entry that approves the present configuration
 * directly.
 */
#include "receivables/U_ValidacaoHomologacaoBoleto.h"

#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using data::Value;

namespace {

// The record of the check in progress. The functions that store the key, its history and the
// divergences take account, species, title and row id from here and not from parameters, so it has
// to be filled before they are called.
THomologacaoBoleto Homologacao;

void Limpar() { Homologacao = THomologacaoBoleto{}; }

// Where a position's value comes from: a column of one of three datasets, or a text the caller has
// already prepared.
enum class Origem { Titulo, Financeiro, Venda, Observacao, Posto, Agencia };

// One position of the key. The column is empty for origins that read no dataset; the label is what
// a divergence row shows as the changed field.
struct Posicao {
    Origem origem;
    const char* coluna;
    const char* rotulo;
};

// The order of this table is the format of the stored keys. Moving an entry makes stored values
// compare with the wrong field, and adding or removing one makes every version 1 key stored before
// differ in count. Such a change needs a new version number, with its own branch wherever the
// version is tested.
const Posicao kChave[] = {
    {Origem::Titulo, "NUMERO_DOCUMENTO_BOLETO", "Número Documento"},
    {Origem::Titulo, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {Origem::Titulo, "COMPLEMENTO_CEDENTE", "Complemento Cedente"},
    {Origem::Titulo, "VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {Origem::Titulo, "NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"},
    {Origem::Titulo, "TAXA_ADICIONAL", "Taxa Adicional"},
    {Origem::Titulo, "PERCENTUAL_MORA_DIARIA", "Mora Diária"},
    {Origem::Titulo, "LOCAL_PAGAMENTO", "Local Pagamento"},
    {Origem::Titulo, "CARTEIRA", "Carteira"},
    {Origem::Titulo, "CARTEIRA_IMPRESSAO", "Carteira Boleto"},
    {Origem::Titulo, "ESPECIE_BOLETO", "Espécie Boleto"},
    {Origem::Titulo, "NOME_CEDENTE", "Nome Cedente"},
    {Origem::Titulo, "IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"},
    {Origem::Titulo, "ENDERECO_CEDENTE", "Endereço Cedente"},
    {Origem::Titulo, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"},
    {Origem::Titulo, "USO_BANCO_COBRANCA", "Uso Banco"},
    {Origem::Titulo, "IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {Origem::Titulo, "NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"},
    {Origem::Titulo, "ACEITE_COBRANCA", "Aceite"},
    {Origem::Titulo, "CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"},
    {Origem::Titulo, "CODIGO_CEDENTE", "Código Cedente"},
    {Origem::Titulo, "DIGITO_CEDENTE", "Dígito Cedente"},
    {Origem::Titulo, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {Origem::Titulo, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {Origem::Titulo, "SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"},
    {Origem::Titulo, "CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {Origem::Titulo, "DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"},
    {Origem::Titulo, "TIPO_CONTA", "Tipo Conta"},
    {Origem::Titulo, "MULTA", "Multa"},
    {Origem::Titulo, "TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"},
    {Origem::Titulo, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {Origem::Titulo, "TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"},
    {Origem::Titulo, "CIP", "CIP"},
    {Origem::Titulo, "BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {Origem::Titulo, "DIAS_PROTESTO", "Dias Protesto"},
    {Origem::Titulo, "CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {Origem::Titulo, "LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {Origem::Titulo, "OPERACAO_DAYCOVAL", "Operação DAYCOVAL"},
    {Origem::Titulo, "CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {Origem::Titulo, "DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"},
    {Origem::Titulo, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {Origem::Financeiro, "IMPRIME_COMPROVANTE_ENTREGA", "Imprime Comprovante Entrega"},
    {Origem::Observacao, "", "Observação"},
    {Origem::Posto, "", "Posto Agência"},
    {Origem::Titulo, "SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"},
    {Origem::Titulo, "BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {Origem::Agencia, "", "Agencia Default"},
    {Origem::Agencia, "", "Dígito Agência Default"},
    {Origem::Agencia, "", "Agência Correspondente"},
    {Origem::Agencia, "", "Dígito Agência Correspondente"},
    {Origem::Agencia, "", "Conta Correspondente"},
    {Origem::Agencia, "", "Dígito Conta Correspondente"},
    {Origem::Venda, "DESCONTO_ABATIMENTO_BOLETO", "Desconto Abatimento Boleto"},
    {Origem::Titulo, "NOSSO_NUMERO_INI", "Início Faixa"},
    {Origem::Titulo, "NOSSO_NUMERO_FIM", "Fim Faixa"},
    {Origem::Titulo, "PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {Origem::Titulo, "QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"},
    {Origem::Titulo, "FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
};
// Stops the build when an entry is added or dropped, since keys already stored have 58 positions.
static_assert(std::size(kChave) == 58);

// A closed or empty dataset, a column that is not there and a null all give an empty text. A field
// going from null to empty is therefore no divergence.
std::string valorCampo(const data::Dataset& d, const char* coluna) {
    if (!d.active() || d.isEmpty()) return {};
    const data::Field* f = d.findField(coluna);
    return !f || f->isNull() ? std::string() : f->asString();
}

// Adds one row per changed position, under the account, species and title of the shared record.
// The label is stored, not the column name.
void RegistrarDivergenciaHomologacao(const std::string& rotulo, const std::string& antigo, const std::string& novo) {
    U_KALDO::detail::executa(
        {"INSERT INTO KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA,",
         "       SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO)",
         "VALUES (:CONTA, :ESPECIE, :TITULO, :CAMPO, :ANTIGO, :NOVO)"},
        {{"CONTA", Value(Homologacao.sequencial_conta_corrente)},
         {"ESPECIE", Value(Homologacao.Id_especie_cobranca)},
         {"TITULO", Value(Homologacao.Sequencial_titulo_receber)},
         {"CAMPO", Value(rotulo)},
         {"ANTIGO", Value(antigo)},
         {"NOVO", Value(novo)}});
}

// Writes the key over the previous one and adds a history row, both with the same server time
// because it is read once.
void GravarChaveHomologacao(const std::string& chave) {
    const rtl::DateTime agora = U_KALDO::ServerDateTime();
    int versao = 1;
    // A version that is not a number falls back to 1, the format that GerarChaveHomologacaoBoleto
    // builds.
    if (!rtl::tryStrToInt(Homologacao.Versao_chave_boleto, versao)) versao = 1;
    // The CASE turns a null HOMOLOGADO into 0 on the first key stored. A value already there is
    // kept, so storing a key never approves the account by itself.
    U_KALDO::detail::executa(
        {"UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :CHAVE, DATA_CHAVE_BOLETO = :AGORA,",
         "       USUARIO_CHAVE_BOLETO = USER, VERSAO_CHAVE_BOLETO = :VERSAO,",
         "       HOMOLOGADO = CASE WHEN :SEM_HOMOLOGADO = 1 THEN 0 ELSE HOMOLOGADO END",
         " WHERE ID_HOMOLOGACAO_BOLETO = :ID"},
        {{"CHAVE", Value(chave)},
         {"AGORA", Value(agora)},
         {"VERSAO", Value(static_cast<long long>(versao))},
         {"SEM_HOMOLOGADO", Value(Homologacao.Homologado.empty() ? 1LL : 0LL)},
         {"ID", Value(Homologacao.Id_homologacao_boleto)}});
    U_KALDO::detail::executa(
        {"INSERT INTO KALDO_FIN.HISTORICO_HOMOLOGACAO (ID_HISTORICO_HOMOLOGACAO, SEQUENCIAL_CONTA_CORRENTE,",
         "       ID_ESPECIE_COBRANCA, TIPO, SEQUENCIAL_TITULO_RECEBER, USUARIO, DATA)",
         "VALUES (KALDO_FIN.SQ_HISTORICO_HOMOLOGACAO.NEXTVAL, :CONTA, :ESPECIE, 'B', :TITULO, USER, :AGORA)"},
        {{"CONTA", Value(Homologacao.sequencial_conta_corrente)},
         {"ESPECIE", Value(Homologacao.Id_especie_cobranca)},
         {"TITULO", Value(Homologacao.Sequencial_titulo_receber)},
         {"AGORA", Value(agora)}});
}

// Deciphers the stored key and compares it with the current one, both split at "|". Nothing is
// compared for a version other than "1".
void CompararChaveHomologacao(const std::string& atual) {
    const std::string guardada = Homologacao.Chave_boleto.empty()
                                     ? std::string()
                                     : U_KALDO::Criptografa("D", Homologacao.Chave_boleto, "");
    // An empty key gives no positions at all, whatever the split would return for it, and so is
    // reported as a difference in count.
    auto separa = [](const std::string& t) {
        return t.empty() ? std::vector<std::string>{} : U_KALDO::SeparaTexto(t, "|");
    };
    if (Homologacao.Versao_chave_boleto == "1") CompararCamposHomologacao(separa(guardada), separa(atual));
}

} // namespace

// Built once, on the first call, from the same table as the key, so label i belongs to position i.
// The reference stays valid afterwards.
const std::vector<std::string>& RotulosChaveHomologacao() {
    static const std::vector<std::string> rotulos = [] {
        std::vector<std::string> r;
        for (const auto& p : kChave) r.push_back(p.rotulo);
        return r;
    }();
    return rotulos;
}

// Walks the table and joins the values. The table has 58 entries, but the six agency ones are
// written as a single text, giving 53 pieces and 52 separators. The agency text must bring its own
// five, which makes the 57 separators of 58 positions.
std::string GerarChaveHomologacaoBoleto(const data::Dataset& titulo, const data::Dataset& parametrosFinanceiro,
                                        const data::Dataset& parametrosVenda, const std::string& observacao,
                                        const std::string& postoAgencia, const std::string& dadosAgencia) {
    std::string chave;
    bool agencia = false;
    for (const auto& p : kChave) {
        std::string v;
        switch (p.origem) {
        case Origem::Titulo: v = valorCampo(titulo, p.coluna); break;
        case Origem::Financeiro: v = valorCampo(parametrosFinanceiro, p.coluna); break;
        case Origem::Venda: v = valorCampo(parametrosVenda, p.coluna); break;
        case Origem::Observacao: v = observacao; break;
        case Origem::Posto: v = postoAgencia; break;
        case Origem::Agencia:
            // The six agency values arrive joined: written once, in the first position.
            if (agencia) continue;
            agencia = true;
            v = dadosAgencia;
            break;
        }
        // The separator goes before each piece but the first, even when the piece is empty, so
        // positions do not shift. The agency entries skipped above add none.
        if (&p != &kChave[0]) chave += "|";
        chave += v;
    }
    return chave;
}

// There is no condition: the divergences of other accounts and titles go too, and the table then
// holds those of the latest check.
void LimparDivergenciasHomologacao() { U_KALDO::detail::executa({"DELETE FROM KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"}); }

// Despite its name, this tells whether there is a divergence and not how many.
bool ContarDivergenciasHomologacao() {
    return data::valueAsInteger(U_KALDO::detail::valor(
               {"select count(1) qtde from kaldo_fin.divergencia_homologacao_boleto"})) > 0;
}

// Loads the row of an account and species into r. Without a row r is left untouched, so callers
// pass a fresh record and take an id of 0 as "not found". The shared record is reset in either
// case, even when r is another one.
void CarregarHomologacaoBoleto(THomologacaoBoleto& r, double conta, double especie) {
    Limpar();
    auto q = U_KALDO::detail::abre(
        {"SELECT ID_HOMOLOGACAO_BOLETO, HOMOLOGADO, CHAVE_BOLETO, DATA_CHAVE_BOLETO, USUARIO_CHAVE_BOLETO,",
         "       VERSAO_CHAVE_BOLETO, ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE",
         "  FROM KALDO_FIN.HOMOLOGACAO_BOLETO",
         " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND SEQUENCIAL_CONTA_CORRENTE = :CONTA"},
        {{"ESPECIE", Value(especie)}, {"CONTA", Value(conta)}});
    if (q->isEmpty()) return;
    // Nulls become empty texts, which keeps a null HOMOLOGADO distinguishable from "0";
    // GravarChaveHomologacao depends on that.
    auto t = [&](const char* c) { return q->fieldByName(c).isNull() ? std::string() : q->fieldByName(c).asString(); };
    r.Id_homologacao_boleto = q->fieldByName("ID_HOMOLOGACAO_BOLETO").asFloat();
    r.Homologado = t("HOMOLOGADO");
    r.Chave_boleto = t("CHAVE_BOLETO");
    r.Data_chave_boleto = t("DATA_CHAVE_BOLETO");
    r.Usuario_chave_boleto = t("USUARIO_CHAVE_BOLETO");
    r.Versao_chave_boleto = t("VERSAO_CHAVE_BOLETO");
    r.Id_especie_cobranca = q->fieldByName("ID_ESPECIE_COBRANCA").asFloat();
    r.sequencial_conta_corrente = q->fieldByName("SEQUENCIAL_CONTA_CORRENTE").asFloat();
}

void CompararCamposHomologacao(const std::vector<std::string>& antigos, const std::vector<std::string>& novos) {
    // Positions can only be matched when the counts agree; otherwise one row reports the change
    // and the values are not compared. The numbers recorded are the counts minus one: 58 positions
    // against 57 give "57" and "56". The cast to a signed type makes an empty key -1 instead of a
    // huge unsigned number.
    if (antigos.size() != novos.size()) {
        RegistrarDivergenciaHomologacao("ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE",
                                        std::to_string(static_cast<long>(antigos.size()) - 1),
                                        std::to_string(static_cast<long>(novos.size()) - 1));
        // the divergence found is stored before the clerk is told
        data::Database::byName("Data_Base").commitActive();
        ui::messageBox("Houve Alteração na quantidade de registro que compõem a chave de homologação!", ".:: Erro ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    const auto& rotulos = RotulosChaveHomologacao();
    // The sizes are equal here, so antigos[i] exists for each i; the second bound covers a key
    // longer than the table of labels.
    for (size_t i = 0; i < novos.size() && i < rotulos.size(); ++i)
        if (antigos[i] != novos[i]) RegistrarDivergenciaHomologacao(rotulos[i], antigos[i], novos[i]);
}

// Needs the engine's title query open on the title, and its parameter queries and prepared texts
// already filled, because the key is read from them.
void ValidarHomologacaoBoleto(TF_eDocImpressaoBoleto& g) {
    auto& q = *g.Q_Impressao_Boleto_Laser;
    if (!q.active() || q.isEmpty()) {
        Limpar();
        return;
    }
    // The destructor clears the shared record on each way out from here, early returns and
    // database exceptions included, so no title's data stays for the next check.
    struct Limpa {
        ~Limpa() { Limpar(); }
    } limpa;
    // The old divergences go before anything can return. A title whose account has no homologation
    // row thus ends with none, and ContarDivergenciasHomologacao answers false.
    LimparDivergenciasHomologacao();
    Limpar();
    // The correspondent account, when there is one, takes the place of the default: default 12 and
    // correspondent 30 check account 30, while a null correspondent checks 12.
    const double conta = q.fieldByName("SEQ_CONTA_CORRESPONDENTE").isNull()
                             ? q.fieldByName("SEQ_CONTA_CORRENTE_DEFAULT").asFloat()
                             : q.fieldByName("SEQ_CONTA_CORRESPONDENTE").asFloat();
    CarregarHomologacaoBoleto(Homologacao, conta, q.fieldByName("ID_ESPECIE_COBRANCA").asFloat());
    if (Homologacao.Id_homologacao_boleto == 0) return;
    // Set after loading, which does not fill it; the history and divergence rows need it.
    Homologacao.Sequencial_titulo_receber = q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat();
    // A row without a version, or with "0", is treated as version 1. Without this no key would be
    // built for it below.
    if (Homologacao.Versao_chave_boleto.empty() || Homologacao.Versao_chave_boleto == "0")
        Homologacao.Versao_chave_boleto = "1";
    std::string atual;
    if (Homologacao.Versao_chave_boleto == "1")
        atual = GerarChaveHomologacaoBoleto(q, *g.Q_ParametrosFinanceiro, *g.Q_Parametros, g.V_ObservacaoBoleto,
                                            g.V_PostoAgencia, g.V_DadosAgenciaBoleto);
    // Null or "0" means still in homologation: the key is replaced at each check and nothing is
    // compared. Any other value leads to the comparison with the stored key.
    if (Homologacao.Homologado.empty() || Homologacao.Homologado == "0") {
        GravarChaveHomologacao(atual.empty() ? std::string() : U_KALDO::Criptografa("E", atual, ""));
        // the key is stored before the clerk is told
        data::Database::byName("Data_Base").commitActive();
        ui::messageBox("ATENÇÃO! Conta Corrente em Homologação!", ".:: Advertência ::.", ui::MsgType::Warning,
                       ui::Buttons_OK);
    } else {
        CompararChaveHomologacao(atual);
    }
}

// Builds the key for the title in an engine of its own, then stores it as the approved one.
bool HomologaContaBoleto(double titulo) {
    ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(nullptr));
    // The key is asked for first; account and species are then read from this engine's own query.
    const std::string chave = motor->ChaveHomologacaoTitulo(titulo);
    const data::Query& q = *motor->Q_Impressao_Boleto_Laser;
    const double conta = q.fieldByName("SEQ_CONTA_CORRESPONDENTE").isNull()
                             ? q.fieldByName("SEQ_CONTA_CORRENTE_DEFAULT").asFloat()
                             : q.fieldByName("SEQ_CONTA_CORRESPONDENTE").asFloat();
    // A fresh local record, so an id still 0 after loading means that there is no row.
    THomologacaoBoleto registro;
    CarregarHomologacaoBoleto(registro, conta, q.fieldByName("ID_ESPECIE_COBRANCA").asFloat());
    if (registro.Id_homologacao_boleto == 0) return false;
    // committed when it returns (its implicit transaction too), unless the caller holds one
    data::Database::byName("Data_Base").runInTransaction([&] {
        // Key, version and approval change in one statement, so the next check compares against
        // this very configuration. The version is fixed at 1 because that is the format of the
        // key.
        U_KALDO::detail::executa(
            {"UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :CHAVE, DATA_CHAVE_BOLETO = :AGORA,",
             "       USUARIO_CHAVE_BOLETO = USER, VERSAO_CHAVE_BOLETO = 1, HOMOLOGADO = 1",
             " WHERE ID_HOMOLOGACAO_BOLETO = :ID"},
            {{"CHAVE", Value(U_KALDO::Criptografa("E", chave, ""))},
             {"AGORA", Value(U_KALDO::ServerDateTime())},
             {"ID", Value(registro.Id_homologacao_boleto)}});
    });
    return true;
}
