// The codes of the title window: their lookups, and the exits that fill the names and refuse
// unusable codes; the value, discount, index and due dates with what follows from them.
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Titulo_Receber_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }
double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// A refused code: the message, the focus back on its editor, the exit cancelled.
[[noreturn]] void recusa(ui::Control* editor, const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (editor->canFocus()) editor->setFocus();
    throw rtl::Abort();
}

void habilita(ui::Control* c, bool pode) {
    c->setEnabled(pode);
    pagar::detalhe::cor(c);
}

} // namespace

Value TF_Titulo_Receber_Novo_Detalhe::pesquisa(const std::string& sql, int coluna, bool palavra,
                                               std::initializer_list<std::pair<const char*, Value>> binds) {
    if (!F_PesquisaGlobal) return {};
    F_PesquisaGlobal->Query->sql.setText(sql);
    for (const auto& [nome, v] : binds) F_PesquisaGlobal->Query->paramByName(nome).setValue(v);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = palavra;
    return F_PesquisaGlobal->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(const std::string& conta) {
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName("CONTA").setString(conta);
    Q_ContaContabil->paramByName("EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    Q_ContaContabil->open();
    editaTitulo();
    const bool centro = !Q_ContaContabil->isEmpty() && inteiro(Q_ContaContabil->fieldByName("POSSUI_CENTRO_CUSTO").value()) != 0;
    const Value unico = Q_ContaContabil->isEmpty() ? Value() : Q_ContaContabil->fieldByName("CODIGO_OBJETO_CUSTO").value();
    if (centro && inteiro(Q_ContaContabil->fieldByName("POSSUI_CENTRO_CUSTO").value()) == 1 && !unico.isNull()) {
        campo("CODIGO_OBJETO_CUSTO").setValue(unico);
        campo("DESCRICAO_OBJETO_CUSTO").setValue(Q_ContaContabil->fieldByName("DESCRICAO").value());
        edtObjetoCusto->setReadOnly(true);
        btnObjetoCusto->setEnabled(false);
    } else if (centro) {
        edtObjetoCusto->setReadOnly(false);
        btnObjetoCusto->setEnabled(true);
    } else {
        campo("CODIGO_OBJETO_CUSTO").clear();
        campo("DESCRICAO_OBJETO_CUSTO").clear();
        edtObjetoCusto->setReadOnly(true);
        btnObjetoCusto->setEnabled(false);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaExit() {
    if (!lista_) return;
    if (editando())
        campo("RAZAO_SOCIAL_EMPRESA")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", campo("CODIGO_EMPRESA").value()));
    ReabreParametrosEmpresa();
    const bool obrigatorio = !Q_Parametros->isEmpty() && inteiro(Q_Parametros->fieldByName("OBRIGATORIO_OBJETO_CUSTO").value()) == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtObjetoCusto, lblObjetoCusto, btnObjetoCusto, edtNomeObjetoCusto})
        c->setVisible(obrigatorio);
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit() {
    if (!editando()) return;
    campo("RAZAO_SOCIAL_EMPRESA_ORIGEM")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                        campo("CODIGO_EMPRESA_LOCAL").value()));
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieExit() {
    if (!editando()) return;
    campo("DESCRICAO_ESPECIE_TITULO")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "", campo("CODIGO_ESPECIE").value()));
}

void TF_Titulo_Receber_Novo_Detalhe::ClienteExit() {
    if (!editando() || rtl::trim(edtCliente->text()).empty()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE, CGC FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CLIENTE").value()}});
    // an unknown client is refused here, not as a failed conversion of its missing entity
    if (c->isEmpty()) recusa(edtCliente, "Cliente não cadastrado!");
    campo("RAZAO_SOCIAL_CLIENTE").setValue(c->fieldByName("RAZAO_SOCIAL").value());
    if (c->fieldByName("ID_ENTIDADE").isNull() || U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1)
        recusa(edtCliente, "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    lblCgc->setCaption(texto(c->fieldByName("CGC").value()));
    if (num(campo("CODIGO_CEDENTE").value()) == 0) {
        campo("CODIGO_CEDENTE").setValue(campo("CODIGO_CLIENTE").value());
        CedenteExit();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::CedenteExit() {
    if (!editando() || campo("CODIGO_CEDENTE").isNull()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CEDENTE").value()}});
    if (c->isEmpty()) recusa(edtCedente, "Cedente não cadastrado!");
    campo("RAZAO_SOCIAL_CEDENTE").setValue(c->fieldByName("RAZAO_SOCIAL").value());
    if (c->fieldByName("ID_ENTIDADE").isNull() || U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1)
        recusa(edtCedente, "Atenção! Esse Cedente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TF_Titulo_Receber_Novo_Detalhe::EmitenteExit() {
    if (!editando()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CLIENTE_EMITENTE").value()}});
    campo("EMITENTE").setValue(c->isEmpty() ? Value() : c->fieldByName("RAZAO_SOCIAL").value());
    if (!c->isEmpty() && (c->fieldByName("ID_ENTIDADE").isNull() ||
                          U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1))
        recusa(edtEmitente, "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TF_Titulo_Receber_Novo_Detalhe::AgenteExit() {
    if (!editando()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :C"},
                  {{"C", campo("CODIGO_REPRESENTANTE").value()}});
    campo("RAZAO_SOCIAL_REPRESENTANTE").setValue(c->isEmpty() ? Value() : c->fieldByName("RAZAO_SOCIAL").value());
    if (!c->isEmpty() && (c->fieldByName("ID_ENTIDADE").isNull() ||
                          U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1))
        recusa(edtAgente, "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TF_Titulo_Receber_Novo_Detalhe::EmpenhoExit() {
    if (!editando() || rtl::trim(edtEmpenho->text()).empty()) return;
    const Value codigo = campo("CODIGO_EMPENHO").value();
    campo("DESCRICAO_EMPENHO").setValue(U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", codigo));
    if (plano_contas_unificado == 1) verifica_conta_contabil(texto(codigo));
    if (plano_contas_unificado != 0) {
        auto c = abre({"/*PRG #4050*/ SELECT KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) FILHOS,",
                       "       E.ATIVO, E.TIPO_EMPENHO_FINANCEIRO",
                       "  FROM KALDO_GER.EMPENHO E JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
                       " WHERE E.CODIGO_EMPENHO = :E AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                       "       (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                      {{"E", codigo}, {"EMPRESA", campo("CODIGO_EMPRESA").value()}});
        if (!c->isEmpty() && inteiro(c->fieldByName("FILHOS").value()) == 1)
            recusa(edtEmpenho, "Não pode haver lançamentos para conta " + texto(codigo) + " porque ela não é do Ultimo Nível",
                   ui::MsgType::Warning);
        if (c->isEmpty() || inteiro(c->fieldByName("ATIVO").value()) == 0)
            recusa(edtEmpenho, "Conta Contábil Desativada!!", ui::MsgType::Warning);
        if (inteiro(c->fieldByName("TIPO_EMPENHO_FINANCEIRO").value()) == 0)
            recusa(edtEmpenho, "Conta Contábil não ativada para Financeiro!!", ui::MsgType::Warning);
        return;
    }
    auto e = abre({"/*PRG #4050*/ SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :E"},
                  {{"E", codigo}});
    if (e->isEmpty() || inteiro(e->fieldByName("ATIVO").value()) == 0)
        recusa(edtEmpenho, "Empenho Desativado!!", ui::MsgType::Warning);
    if (inteiro(e->fieldByName("TIPO_EMPENHO_FINANCEIRO").value()) == 0)
        recusa(edtEmpenho, "Empenho não ativado para Financeiro!!", ui::MsgType::Warning);
}

void TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit() {
    if (!editando() || rtl::trim(edtObjetoCusto->text()).empty()) return;
    auto o = abre({"/*PRG #4050*/ SELECT DESCRICAO, ATIVO FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :O"},
                  {{"O", campo("CODIGO_OBJETO_CUSTO").value()}});
    campo("DESCRICAO_OBJETO_CUSTO").setValue(o->isEmpty() ? Value() : o->fieldByName("DESCRICAO").value());
    if (!o->isEmpty() && inteiro(o->fieldByName("ATIVO").value()) == 0)
        recusa(edtObjetoCusto, "Objeto de Custo Desativado!!", ui::MsgType::Warning);
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit() {
    if (!editando()) return;
    const Value especie = campo("ID_ESPECIE_COBRANCA").value();
    campo("DESCRICAO_ESPECIE_COBRANCA")
        .setValue(especie.isNull() ? Value(std::string("< Todos >"))
                                   : U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie));
    if (campo("ORIGEM").asString() != "D") {
        habilita(edtBanco, true);
        btnBanco->setEnabled(true);
        habilita(edtMora, true);
        habilita(edtMulta, true);
        return;
    }
    auto e = abre({"/*PRG #4050*/ SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, MULTA FROM KALDO_FIN.ESPECIE_COBRANCA",
                   " WHERE ID_ESPECIE_COBRANCA = :E"},
                  {{"E", especie}});
    LimpaContaCorrente();
    if (!e->isEmpty() && e->fieldByName("TIPO").asString() == "CO") {
        campo("CODIGO_BANCO").setValue(e->fieldByName("CODIGO_BANCO").value());
        BancoExit();
        BancoEnter();
        habilita(edtBanco, false);
        btnBanco->setEnabled(false);
        mora = num(e->fieldByName("PERCENTUAL_MORA_DIARIA").value());
        multa = num(e->fieldByName("MULTA").value());
    } else {
        habilita(edtBanco, true);
        btnBanco->setEnabled(true);
        mora = multa = 0;
        habilita(edtMora, true);
        habilita(edtMulta, true);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::BancoEnter() {
    OldCodBanco = lista_ && T().active() ? num(campo("CODIGO_BANCO").value()) : 0;
}

void TF_Titulo_Receber_Novo_Detalhe::BancoExit() {
    if (!lista_ || !T().active()) return;
    NewCodBanco = num(campo("CODIGO_BANCO").value());
    if (!editando() || campo("CODIGO_BANCO").isNull()) return;
    campo("NOME_BANCO").setValue(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", campo("CODIGO_BANCO").value()));
    if (inteiro(U_KALDO::ConfigValue("conta_corrente_titulo_receber")) != 1 || NewCodBanco == OldCodBanco) return;
    auto c = abre({"/*PRG #4050*/ SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.CODIGO_EMPRESA",
                   "  FROM KALDO_FIN.BANCO B JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE",
                   " WHERE B.CODIGO_BANCO = :B",
                   "   AND (:LOCAL = 0 OR C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                   "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                  {{"B", campo("CODIGO_BANCO").value()},
                   {"LOCAL", Value(nUtilizaEmpresaLocal == 1 ? 1 : 0)},
                   {"EMPRESA", campo("CODIGO_EMPRESA").value()}});
    if (c->isEmpty()) return;
    campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
    campo("NUMERO_CONTA").setValue(c->fieldByName("NUMERO_CONTA").value());
}

void TF_Titulo_Receber_Novo_Detalhe::LimpaContaCorrente() {
    for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"}) campo(c).clear();
}

void TF_Titulo_Receber_Novo_Detalhe::ContaChange() {
    if (editando()) PesquisarConta = true;
}

void TF_Titulo_Receber_Novo_Detalhe::ContaExit() {
    if (!PesquisarConta || !lista_) return;
    PesquisarConta = false;
    try {
        const std::string numeroConta = rtl::trim(campo("NUMERO_CONTA").asString());
        if (numeroConta.empty()) {
            campo("SEQUENCIAL_CONTA_CORRENTE").clear();
            campo("NOME_CONTA_CORRENTE").clear();
            return;
        }
        Value n = valor({"/*PRG #4050*/ SELECT COUNT(*) FROM KALDO_FIN.CONTA_CORRENTE C",
                         "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                         " WHERE C.NUMERO_CONTA = :N AND A.CODIGO_BANCO = :B",
                         "   AND (:LOCAL = 0 OR C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                         "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                        {{"N", Value(numeroConta)},
                         {"B", campo("CODIGO_BANCO").value()},
                         {"LOCAL", Value(nUtilizaEmpresaLocal == 1 ? 1 : 0)},
                         {"EMPRESA", campo("CODIGO_EMPRESA_LOCAL").value()}});
        if (inteiro(n) < 2) {
            campo("SEQUENCIAL_CONTA_CORRENTE")
                .setValue(U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "",
                                                Value(numeroConta)));
            campo("NOME_CONTA_CORRENTE")
                .setValue(U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "NOME", "NUMERO_CONTA", "", Value(numeroConta)));
            return;
        }
        ui::messageDlg("Existem várias contas correntes com o número informado..\r Informe a conta corrente desejada na "
                       "pesquisa a seguir!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        Value escolhida = pesquisa("/*PRG #4050*/ SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", B.NOME \"Banco\", "
                                   "A.CODIGO_AGENCIA \"Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\" "
                                   "FROM KALDO_FIN.CONTA_CORRENTE C "
                                   "JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                                   "JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
                                   "WHERE A.CODIGO_BANCO = :BANCO",
                                   5, true, {{"BANCO", campo("CODIGO_BANCO").value()}});
        if (escolhida.isNull()) {
            LimpaContaCorrente();
            return;
        }
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(escolhida);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        LimpaContaCorrente();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::IndiceExit() {
    if (!lista_) return;
    const Value nacional = U_KALDO::ConfigValue("MOEDA_NACIONAL");
    const Value indice = campo("CODIGO_INDICE").value();
    const bool estrangeira = !indice.isNull() && num(indice) != num(nacional);
    lblCifra1->setVisible(estrangeira);
    lblCifra2->setVisible(estrangeira);
    if (editando()) {
        campo("DESCRICAO_INDICE").setValue(U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "", indice));
        if (estrangeira)
            campo("COTACAO_DIA")
                .setValue(valor({"/*PRG #4050*/ SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') || ' - R$ ' ||",
                                 "       TO_CHAR(KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE)), 'FM9999D00000') FROM DUAL"},
                                {{"I", indice}}));
        pnlCotacaoDia->setVisible(estrangeira);
    }
    const std::string formato = campo("VALOR").displayFormat();
    for (const char* c : {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
        if (data::Field* f = T().findField(c)) f->setDisplayFormat(formato);
}

void TF_Titulo_Receber_Novo_Detalhe::ValorExit() {
    if (!editando()) return;
    const double v = num(campo("VALOR").value());
    if (inserindo()) {
        const Value indice = campo("CODIGO_INDICE").value();
        double taxa = num(valor({"/*PRG #4050*/ SELECT NVL(KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE)), 1) FROM DUAL"},
                                   {{"I", indice}}));
        if (num(indice) != 1) {
            campo("VALOR_ABERTO").setFloat(v * taxa);
            campo("VALOR_TOTAL_CONVERTIDO").setFloat(v);
        }
        campo("VALOR_CONVERTIDO").setFloat(v * taxa);
        campo("VALOR_ATUALIZADO").setFloat(v * taxa);
        auto c = abre({"/*PRG #4050*/ SELECT DECODE(:ORIGEM, 'F', NVL(:VALOR, KALDO_FIN.VALOR_INDICE(:I, :HOJE)),",
                       "                     KALDO_FIN.VALOR_INDICE(:I, :HOJE)) VALOR_CAMBIO,",
                       "       DECODE(KALDO_FIN.VALOR_INDICE(:I, :HOJE), 0, KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE) - 1),",
                       "              KALDO_FIN.VALOR_INDICE(:I, :HOJE)) COTACAO_HOJE FROM DUAL"},
                      {{"ORIGEM", campo("ORIGEM").value()},
                       {"VALOR", campo("VALOR_CAMBIO_FATURAMENTO").value()},
                       {"I", indice},
                       {"HOJE", campo("DATA_EMISSAO").value()}});
        campo("VALOR_CAMBIO").setValue(c->fieldByName("VALOR_CAMBIO").value());
        campo("COTACAO_HOJE").setValue(c->fieldByName("COTACAO_HOJE").value());
    }
    if (campo("ORIGEM").asString() != "D") return;
    if (mora != 0) {
        const bool metodoC = rtl::upper(texto(U_KALDO::ConfigValue("CALCULO_MORA"))) == "METODO_C";
        campo("MORA_DIARIA").setFloat(metodoC ? mora : v * mora / 100);
        habilita(edtMora, false);
    } else {
        habilita(edtMora, true);
    }
    if (multa != 0) {
        const bool metodoC = rtl::upper(texto(U_KALDO::ConfigValue("CALCULO_MULTA"))) == "METODO_C";
        campo("MULTA").setFloat(metodoC ? v * multa / 100 : multa);
        habilita(edtMulta, false);
    } else {
        habilita(edtMulta, true);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoEnter() {
    dtDesconto->setReadOnly(false);
    dtDesconto->setColor(ui::clWindow);
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoExit() {
    if (editando() && campo("DESCONTO").isNull()) campo("DESCONTO").setFloat(0);
    AjustaDataDesconto();
}

void TF_Titulo_Receber_Novo_Detalhe::AjustaDataDesconto() {
    if (!lista_ || !T().active()) return;
    const bool habilitado = edtDesconto->enabled();
    if (habilitado && num(campo("DESCONTO").value()) != 0) return;
    if (habilitado && editando()) campo("DATA_DESCONTO").clear();
    dtDesconto->setReadOnly(true);
    dtDesconto->setColor(ui::clMenu);
}

void TF_Titulo_Receber_Novo_Detalhe::VencimentoOriginalExit() {
    if (!editando() || (!inserindo() && gerou_parcela != 1)) return;
    campo("DATA_VENCIMENTO").setValue(campo("DATA_VENCIMENTO_ORIGINAL").value());
    dtVencimento->setEnabled(false);
    if (edtIndice->canFocus()) edtIndice->setFocus();
}
