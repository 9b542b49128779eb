// The invoice total and the edits that feed it, the company edit, and the automatic tax
// lines of the invoice.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/FechamentoNotaEntrada.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

using purchases::editando;

double numero(const data::Dataset& d, const char* campo) {
    data::Field* f = d.findField(campo);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::Valor_Total() {
    if (v_nf_importacao_cat108) return;
    data::Query& n = nota();
    try {
        editaNota();
        purchases::TotaisNota t{numero(n, "TOTAL_PRODUTOS"), numero(n, "DESCONTOS"), numero(n, "FRETE"),
                                numero(n, "DESPESAS_ACESSORIAS"), numero(n, "VALOR_IPI"), numero(n, "SUBSTITUICAO_ICMS"),
                                numero(n, "VALOR_SERVICO")};
        n.fieldByName("VALOR_TOTAL").setFloat(purchases::ValorTotalNota(t));
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        if (editando(n)) n.fieldByName("VALOR_TOTAL").setFloat(0);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit7Exit() {
    if (!editando(nota())) return;
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
    new_total_produtos = numero(nota(), "TOTAL_PRODUTOS");
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit8Exit() {
    if (!editando(nota())) return;
    new_descontos = numero(nota(), "DESCONTOS");
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit9Exit() {
    if (!editando(nota())) return;
    new_despesas_acessorias = numero(nota(), "DESPESAS_ACESSORIAS");
    if (numero(nota(), "TOTAL_PRODUTOS") > 0) Valor_Total();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit5Exit() {
    if (!editando(nota())) return;
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS",
         "  FROM KALDO_FIS.EMPRESA E JOIN KALDO_FIS.PAIS P ON P.CODIGO_PAIS = E.ID_PAIS",
         " WHERE E.CODIGO_EMPRESA = :empresa AND KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"},
        {{"empresa", campo("CODIGO_EMPRESA")}});
    if (q->isEmpty()) {
        ui::messageDlg("Empresa não permitida ou não cadastrada!", ui::MsgType::Error, ui::Buttons_OK);
        nota().fieldByName("CODIGO_EMPRESA").clear();
        if (DBEdit5->canFocus()) DBEdit5->setFocus();
        throw rtl::Abort();
    }
    nota().fieldByName("RAZAO_SOCIAL_EMPRESA").setValue(q->fieldByName("RAZAO_SOCIAL").value());
    nota().fieldByName("UF_EMPRESA").setValue(q->fieldByName("UF").value());
    nota().fieldByName("CODIGO_PAIS").setValue(q->fieldByName("CODIGO_PAIS").value());
    ExibeConsultaSefaz();
    // the key is checked again for the new company
    if (!rtl::trim(texto("CHAVE_ACESSO_NFE")).empty()) {
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz_ = "N";
        DBEdit_ChaveAcessoNFeExit();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_gera_tributacaoClick() {
    Value chave = chaveNota();
    U_KALDO::detail::executa({"/*PRG# 4488*/ DELETE FROM KALDO_MAT.TRIBUTACAO_ENTRADA",
                              " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND NVL(ORIGEM, 'A') = 'A'"},
                             {{"nota", chave}});
    U_KALDO::detail::executa(
        {"/*PRG# 4488*/ BEGIN KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:sequencial_nota); COMMIT; END;"},
        {{"sequencial_nota", chave}});
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_tributacaoClick() {
    if (!b_exclui_tributacao->enabled()) return;
    if (Q_Grid_Tributacao->isEmpty()) {
        ui::messageBox("Não existe Tributação gerada para ser removida!", ".:: Advertência ::.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    F_Nota_Entrada_Detalhe_Tributacao_Novo->ExcluiRegistro(*Q_Grid_Tributacao);
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_adiciona_tributacaoClick() {
    if (!b_adiciona_tributacao->enabled()) return;
    F_Nota_Entrada_Detalhe_Tributacao_Novo->NovoRegistro(*Q_Grid_Tributacao);
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_tributacaoClick() {
    if (!b_add_tributacao->enabled()) return;
    gravaNota();  // the line hangs on a saved invoice
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->NovoRegistro(*Q_Outra_Tributacao);
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_tributacaoClick() {
    if (!b_modifica_tributacao->enabled()) return;
    ImportacaoGravando = false;  // a manual change ends the import's unattended booking
    if (Q_Outra_Tributacao->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->AlteraRegistro(*Q_Outra_Tributacao);
    CarregaTributacaoNota();
}

void TF_Nota_Entrada_Detalhe_Novo::b_del_tributacaoClick() {
    if (!b_del_tributacao->enabled() || Q_Outra_Tributacao->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->ExcluiRegistro(*Q_Outra_Tributacao);
    CarregaTributacaoNota();
}

std::string TF_Nota_Entrada_Detalhe_Novo::Observacao_Imposto(const Value& natureza, const Value& tipoImposto,
                                                             const Value& tipoTributacao, const Value& empresa) {
    auto q = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT OBSERVACAO FROM KALDO_MAT.OBSERVACAO_IMPOSTO",
                                    " WHERE SEQUENCIAL_NATUREZA_OPERACAO = :natureza",
                                    "   AND CODIGO_TIPO_IMPOSTO = :tipo_imposto",
                                    "   AND CODIGO_TIPO_TRIBUTACAO = :tipo_tributacao",
                                    "   AND (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IS NULL)"},
                                   {{"natureza", Value(data::valueAsString(natureza))},
                                    {"tipo_imposto", tipoImposto},
                                    {"tipo_tributacao", tipoTributacao},
                                    {"empresa", empresa}});
    return q->isEmpty() ? std::string() : q->fieldByName("OBSERVACAO").asString();
}

void TF_Nota_Entrada_Detalhe_Novo::b_empresaClick() {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"/*PRG# 1754*/ SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\"",
                           "  FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                           " ORDER BY CODIGO_EMPRESA"};
    pesquisa.ResultField = 1;
    pesquisa.WordSearch = false;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_EMPRESA").setValue(v);
    DBEdit5Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::b_categoriaClick() {
    if (nota().findField("CODIGO_FUNCIONARIO")) {
        editaNota();
        nota().fieldByName("CODIGO_FUNCIONARIO").clear();
        nota().fieldByName("NOME").clear();
    }
    if (!DBEdit28->canFocus()) return;
    DBEdit28->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"/*PRG# 1754*/ SELECT C.DESCRICAO \"Descrição\", C.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\"",
                           "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                           " WHERE C.ATIVA = 1 AND C.DESCRICAO LIKE :WordSearch",
                           "   AND (NVL(C.UTILIZA_PERMISSAO_USUARIO, 0) = 0 OR EXISTS (SELECT 1",
                           "        FROM KALDO_MAT.CATEGORIA_ENTRADA_USUARIO U",
                           "       WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA AND U.USUARIO = USER))",
                           " ORDER BY C.DESCRICAO"};
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = true;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(v);
    if (DBEdit28->onExit) DBEdit28->onExit();
}
