// The purchase-invoice record's checks, completions and own numbering before it is
// posted (Q_Nota_EntradaBeforePost): every insert or change of a purchase invoice passes
// them, whichever window writes it. A refusal shows its message and ends the post with a
// silent abort, so the record stays in edit or insert state.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/Importacao.h"
#include "purchases/RegrasNotaEntrada.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {
const char kAdvertencia[] = ".:: Advertência ::.";
}

// One object serves one post: the constructor binds the browser, the dataset and the window,
// executa runs the checks in a fixed order, and the object is then dropped. The checks read the
// record directly and pass results to one another through the category row, documento_,
// cnpjEmpresa_ and recepcaoFisica_, so moving a check can leave a later one reading a value that
// is not set yet.
class TF_Nota_Entrada_Novo::Checagens {
public:
    // The window comes from janela(), which gives either the registered one or the defaults, so
    // the checks use j_ without testing for a missing window.
    Checagens(TF_Nota_Entrada_Novo& b, data::Dataset& d) : b_(b), d_(d), j_(b.janela()) {}

    // The first refusal throws and skips the rest, so the clerk sees one refusal at a time. Fields
    // completed by checks that already ran stay changed in the record, which is still being
    // edited.
    void executa() {
        contabilApi();
        chaveRecusadaSefaz();
        serieProdutorRural();
        emitenteInformado();
        quaseDuplicada();
        entidadesAtivas();
        modeloDocumento();
        categoriaEFornecedor();
        // Must stay ahead of chaveAcesso, which compares the key with the issuer's document and
        // the company's CNPJ that this step puts in documento_ and cnpjEmpresa_.
        documentoEmitente();
        chaveAcesso();
        complementoDeSi();
        ordensCompraPosteriores();
        // Writes ORIGEM on new return invoices, and bloqueiaNumeracao tests ORIGEM further down,
        // so this has to come before the lock.
        origemNovaNota();
        recepcaoMercadoria();
        planoContasUnificado();
        complementoDeDevolucao();
        boletimOcorrencia();
        nfeCancelada();
        ordensCompraAnimais();
        totalNegativo();
        numeroTimbrado();
        parcelaContrato();
        // Also loads recepcaoFisica_, without which recepcaoFisica below would return at once.
        permissaoCategoria();
        // Reopening only moves the invoice back to an open state, so the reception date and the
        // freight municipalities are not asked for until a later save.
        if (!j_.Reabrindo()) {
            recepcaoFisica();
            municipiosFrete();
        }
        // The numbering lock and the own number come after the last check that tells or
        // asks the clerk anything: no box waits with the invoice tables locked or a number taken.
        bloqueiaNumeracao();
        numeroProprio();
    }

private:
    // Gives the field itself, for writing, clearing or reading its old value; v gives only the
    // current value.
    data::Field& f(const char* n) const { return d_.fieldByName(n); }
    Value v(const char* n) const { return d_.fieldValue(n); }
    // Null and blanks both come out as an empty string and outer spaces are dropped, so a series
    // typed as " 1 " compares equal to "1".
    std::string t(const char* n) const { return v(n).isNull() ? std::string() : rtl::trim(data::valueAsString(v(n))); }
    std::int64_t i(const char* n) const { return data::valueAsInteger(v(n)); }
    bool vazio(const char* n) const { return t(n).empty(); }
    bool inserindo() const { return d_.state() == data::DatasetState::Insert; }
    // Text of a number for the messages, with null shown as nothing.
    std::string numero(const Value& x) const { return x.isNull() ? std::string() : data::valueAsString(x); }

    // Shows the text and then throws, so it never returns; callers need no return or else after
    // it. The throw is what stops the dataset from posting.
    [[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
        ui::messageDlg(texto, tipo, ui::Buttons_OK);
        throw rtl::Abort();
    }
    [[noreturn]] void recusaAdvertencia(const std::string& texto) {
        ui::messageBox(texto, kAdvertencia, ui::MsgType::Warning);
        throw rtl::Abort();
    }

    // The category's row (empty when the invoice has none).
    const data::Query& categoria() {
        // Read at first use and kept for the rest of the post, so the checks share one query. A
        // check that changed SEQUENCIAL_CATEGORIA_ENTRADA afterwards would still get the flags of
        // the earlier category. ATIVA is a column here and not a filter, so an inactive category
        // still gives its row.
        if (!categoria_)
            categoria_ = abre({"/* PRG# 1753 */ SELECT DEVOLUCAO, EXIGE_ORDEM_COMPRA_ANIMAIS, ATIVA, ATUALIZA_ESTOQUE_ENTRADA,",
                               "       NOTA_COMPLEMENTO, SOLICITA_NUMERO_RECEPCAO, IMPRIME_NOTA_DEVOLUCAO",
                               "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"},
                              {{"categoria", v("SEQUENCIAL_CATEGORIA_ENTRADA")}});
        return *categoria_;
    }
    std::int64_t cat(const char* n) {
        const data::Query& c = categoria();
        // Without a category row each flag reads as 0, so tests against 1 simply fail. A test
        // against 0 needs its own check for the empty row first, as categoriaEFornecedor does.
        return c.isEmpty() ? 0 : data::valueAsInteger(c.fieldValue(n));
    }

    // 1.
    void contabilApi() {
        // A filled IMPORTACAO_VARQUEL_API marks the invoice as owned by the accounting API; its
        // value does not matter, only that it is not null.
        if (!v("IMPORTACAO_VARQUEL_API").isNull())
            recusa("Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o "
                   "cadastro de Manutenção Nota Entrada! ");
    }
    // 2.
    void chaveRecusadaSefaz() {
        // The window holds the state SEFAZ gave for the key; the same text decides the refusal and
        // is quoted in the message.
        std::string erro = j_.ErroChaveAcessoSefaz();
        if (purchases::ChaveRecusadaSefaz(erro, t("CHAVE_ACESSO_NFE")))
            recusa("Não é permitido gravar essa Nota com a Chave de acesso " + t("CHAVE_ACESSO_NFE") +
                   " pois ela se encontra com a situação " + erro + ", na SEFAZ! Por favor,verifique! ");
    }
    // 3.
    void serieProdutorRural() {
        if (j_.vNFE_Produtor_Rural() == 1 && !purchases::SerieProdutorRuralValida(t("SERIE")))
            recusa("Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, verifique "
                   "configuração nos Parametros Comerciais, aba Faturamento!");
    }
    // 4.
    void emitenteInformado() {
        // While an import is saving, the issuer is not demanded here.
        if (ImportacaoGravando) return;
        // This DEVOLUCAO is the record's own field, not the category's flag that the later checks
        // read through cat.
        const bool cliente = i("DEVOLUCAO") == 1;
        // The window may name the field and the label it is using for the issuer, and that choice
        // wins. Otherwise a return invoice needs CODIGO_CLIENTE and any other needs
        // CODIGO_FORNECEDOR. The name given must be a field of the dataset, because it is looked
        // up there.
        std::string campo = j_.CampoEmitente();
        if (campo.empty()) campo = cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR";
        std::string rotulo = j_.RotuloEmitente();
        if (rotulo.empty()) rotulo = cliente ? "Cliente" : "Fornecedor";
        if (vazio(campo.c_str()))
            recusa("Informe o " + rotulo + " para prosseguir com o cadastro da Nota de Entrada");
    }
    // 5.
    void quaseDuplicada() { b_.ConfirmaQuaseDuplicada(d_, false); }
    // 6.
    void entidadesAtivas() {
        // codigo serves twice: as the record's field and as the key column of tabela. nome is the
        // record's field with the party's name.
        struct Parte {
            const char *codigo, *nome, *tabela, *mensagem;
        };
        static const Parte partes[] = {
            {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "KALDO_MAT.FORNECEDOR",
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
            {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "KALDO_FIN.CLIENTE",
             "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
            {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL", "KALDO_VEN.TRANSPORTADORA",
             "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
            {"CODIGO_FUNCIONARIO", "NOME", "KALDO_RH.FUNCIONARIO",
             "Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "}};
        for (const Parte& p : partes) {
            // A party counts as present only when its code is filled and not 0 and its name is
            // filled too. A code of 0, or a code whose name is blank, is passed over without a
            // query.
            if (vazio(p.codigo) || i(p.codigo) == 0 || vazio(p.nome)) continue;
            // Suppliers, customers, carriers and employees each have their own table, but active
            // or inactive is kept on the common entity, so the code is first turned into its
            // ID_ENTIDADE.
            Value entidade = U_KALDO::RetornaCampo(p.tabela, "ID_ENTIDADE", p.codigo, "", v(p.codigo));
            if (U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) recusa(p.mensagem);
        }
    }
    // 7.
    void modeloDocumento() {
        // The abort is thrown by hand instead of through recusa because the cursor has to be moved
        // to the field after the message and before the post ends.
        if (j_.Reabrindo() || !vazio("CODIGO_MODELO_DOCUMENTO")) return;
        ui::messageDlg("É necessário informar o Modelo do Documento na Aba Dados! ", ui::MsgType::Error, ui::Buttons_OK);
        j_.FocaModeloDocumento();
        throw rtl::Abort();
    }
    // 8.
    void categoriaEFornecedor() {
        // Without a category row neither the supplier nor the category is tested here;
        // permissaoCategoria later refuses such an invoice.
        if (categoria().isEmpty()) return;
        // A return invoice is issued to a customer, so the supplier is looked up only for the
        // other categories.
        if (cat("DEVOLUCAO") != 1) {
            // The filter on SITUACAO 'A' makes an inactive supplier look the same as a missing
            // one, hence the single message for both.
            auto forn = abre({"/*PRG #1754*/ SELECT FORMA_CALCULO_DIFAL FROM KALDO_MAT.FORNECEDOR",
                              " WHERE CODIGO_FORNECEDOR = :fornecedor AND SITUACAO = 'A'"},
                             {{"fornecedor", v("CODIGO_FORNECEDOR")}});
            if (forn->isEmpty()) {
                ui::messageDlg("Fornecedor inexistente ou inativo!", ui::MsgType::Error, ui::Buttons_OK);
                // Focus can be set only on a window that is on screen; the post ends either way.
                if (j_.Mostrando()) j_.FocaEmitente();
                throw rtl::Abort();
            }
            Value difal = forn->fieldValue("FORMA_CALCULO_DIFAL");
            // The supplier's form of calculation replaces the one in the record, but only when the
            // supplier has one. With a null or empty value the record keeps what it had.
            if (!difal.isNull() && !data::valueAsString(difal).empty()) nota_entrada::atribui(d_, "FORMA_CALCULO_DIFAL", difal);
        }
        // Only new invoices are stopped at this point; a change to an existing one goes on to the
        // later checks.
        if (cat("ATIVA") == 0 && inserindo())
            recusa("Categoria informada não está ativa!");
    }
    // 9.
    void documentoEmitente() {
        // An invoice tied to a rural property takes its document from the property, not from the
        // supplier or customer fields.
        if (!vazio("ID_PROPRIEDADE_RURAL")) {
            // The first filled value wins: the property's CNPJ, then the rancher's document (the
            // CNPJ when POSSUI_CNPJ is set and not 0, otherwise the CPF), then the document of the
            // entity. The outer joins keep the property's row when the rancher or the entity is
            // missing, so the next source can still answer.
            auto p = abre({"/*PRG #1754*/ SELECT NVL(P.CNPJ_PROPRIEDADE,",
                           "       NVL(DECODE(NVL(PE.POSSUI_CNPJ, 0), 0, PE.CPF_CNPJ, PE.CNPJ), KALDO.SO_NUMERO(E.CPF_CNPJ))) DOCUMENTO",
                           "  FROM KALDO_PEC.PROPRIEDADE_RURAL P",
                           "  LEFT JOIN KALDO_FIN.CEP CE ON CE.CEP = P.CEP",
                           "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE",
                           "  LEFT JOIN KALDO_MAT.ESTADO ES ON ES.UF = CI.UF",
                           "  LEFT JOIN KALDO_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = P.ID_ENTIDADE",
                           "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
                           " WHERE P.ID_PROPRIEDADE_RURAL = :propriedade"},
                          {{"propriedade", v("ID_PROPRIEDADE_RURAL")}});
            // Punctuation is removed so the document can be compared with the digits of the key:
            // 12.345.678/0001-95 becomes 12345678000195. A property that is not found leaves an
            // empty document.
            documento_ = rtl::digitsOnly(p->isEmpty() ? std::string() : data::valueAsString(p->fieldValue("DOCUMENTO")));
        } else {
            // The supplier's document is used whenever the invoice has a supplier code; the
            // customer's is the fallback.
            documento_ = rtl::digitsOnly(t(vazio("CODIGO_FORNECEDOR") ? "CGC_CLIENTE" : "CGC_FORNECEDOR"));
        }
        // The company selected in the browser comes first; 0 means no single company is selected
        // and the record's own company is used.
        Value empresa = b_.empresaSelecionada() != 0 ? Value(b_.empresaSelecionada()) : v("CODIGO_EMPRESA");
        cnpjEmpresa_ = data::valueAsString(valor({"SELECT KALDO.SO_NUMERO(CGC) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e"},
                                                 {{"e", empresa}}));
    }
    // ModeloExigeChave.
    bool modeloExigeChave() {
        // The key is required only if the document model is marked electronic and the window has
        // its key field enabled. If either fails, chaveAcesso treats the invoice as one without a
        // key.
        Value eletronico = U_KALDO::RetornaCampo("KALDO_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO", "ID_MODELO_DOCUMENTO_EFD", "",
                                                 v("ID_MODELO_DOCUMENTO_EFD"));
        return data::valueAsInteger(eletronico) == 1 && j_.ChaveAcessoHabilitada();
    }
    // 10.
    void chaveAcesso() {
        // reopening only opens the invoice: the key is typed, and checked, afterwards
        if (j_.Reabrindo()) return;
        if (!modeloExigeChave()) {
            // A key left from an electronic model is removed when the model no longer calls for
            // one. The null test keeps an already empty field from being written again.
            if (!f("CHAVE_ACESSO_NFE").isNull()) f("CHAVE_ACESSO_NFE").clear();
            return;
        }
        // Marks the divergence for the code that started the post and warns the clerk, but does
        // not end the post. Each caller decides on the abort, and most first move the cursor to
        // the field to correct.
        auto divergencia = [this](const std::string& texto) {
            b_.encontrouDivergencia = true;
            ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK);
        };
        if (vazio("CHAVE_ACESSO_NFE")) {
            divergencia("Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!");
            j_.FocaChaveAcesso();
            throw rtl::Abort();
        }
        // the supplier's document is booked once in the company
        if (auto repetida = purchases::ChaveJaCadastrada(v("CODIGO_EMPRESA"), t("CHAVE_ACESSO_NFE"),
                                                         v("SEQUENCIAL_NOTA_ENTRADA"))) {
            divergencia(*repetida);
            j_.FocaChaveAcesso();
            throw rtl::Abort();
        }
        // The series is turned into a number for the comparison with the key further down, where
        // text that is not a number would silently become 0.
        if (!purchases::SerieNumerica(t("SERIE"))) {
            divergencia("Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!");
            j_.FocaSerie();
            throw rtl::Abort();
        }
        // The state is that of the supplier or customer. Its SEFAZ code is one of the values the
        // key is compared with, so a state that is not registered, or has code 0, is refused
        // before the comparison.
        std::string uf = t("UF_CLIENTE_FORNECEDOR");
        auto estado = abre({"/*PRG #1754*/ SELECT CODIGO_ORGAO_SEFAZ FROM KALDO_MAT.ESTADO WHERE UF = :uf"}, {{"uf", Value(uf)}});
        if (estado->isEmpty()) {
            divergencia("Estado (" + uf +
                        ") Informado no Cadastro do fornecedor, Não Informado no Cadastro de Estado, Por Favor Verifique o "
                        "Cadastro!");
            throw rtl::Abort();
        }
        std::int64_t orgao = data::valueAsInteger(estado->fieldValue("CODIGO_ORGAO_SEFAZ"));
        if (orgao == 0) {
            divergencia("É Necessário informar o Código do Orgão Sefaz para o Estado " + uf +
                        ", Esse Código deve ser informado no Cadastro de estado!");
            throw rtl::Abort();
        }
        std::string reclamacoes;
        // Compares the key with the state code, both documents, number, series, model and issue
        // date, and collects the complaints in reclamacoes. Series and model go as numbers, so
        // "001" is compared as 1. A missing issue date is passed as a default date.
        U_KALDO::ValidaChaveAcesso(t("CHAVE_ACESSO_NFE"), int(orgao), documento_, cnpjEmpresa_, int(i("NOTA_ENTRADA")),
                                   int(rtl::strToInt64Def(t("SERIE"), 0)),
                                   int(rtl::strToInt64Def(t("CODIGO_MODELO_DOCUMENTO"), 0)),
                                   v("DATA_EMISSAO").isNull() ? rtl::DateTime() : f("DATA_EMISSAO").asDateTime(),
                                   reclamacoes);
        if (reclamacoes.empty()) return;
        divergencia(reclamacoes);
        // With the window on screen the complaints end the post and the clerk corrects the key.
        // Without it they are shown and flagged in encontrouDivergencia, and the post goes on. The
        // earlier refusals in this method abort in both cases.
        if (j_.Mostrando()) {
            j_.FocaChaveAcesso();
            throw rtl::Abort();
        }
    }
    // 11.
    void complementoDeSi() {
        if (v("NOTA_COMPLEMENTO").isNull() || v("NOTA_ENTRADA").isNull()) return;
        // Number and series must both match to be refused: invoice 100/1 complementing 100/1 is
        // stopped, while 100/2 complementing 100/1 passes. Two blank series count as equal.
        if (i("NOTA_COMPLEMENTO") != i("NOTA_ENTRADA") || t("SERIE_COMPLEMENTO") != t("SERIE")) return;
        recusaAdvertencia("O N° da NF(" + numero(v("NOTA_ENTRADA")) + "/" + t("SERIE") + ")" +
                          " não pode ser igual ao N° da NF Complementar(" + numero(v("NOTA_COMPLEMENTO")) + "/" +
                          t("SERIE_COMPLEMENTO") + ")");
    }
    // 12.
    void ordensCompraPosteriores() {
        // The window decides whether this rule applies at all.
        if (!j_.validar_emissao_compra()) return;
        // Counts the purchase orders delivered by this invoice that were issued after it. An order
        // of 10 May on an invoice of 9 May is refused; equal dates pass.
        Value posteriores = valor({"/* PRG# 1753 */ SELECT COUNT(*) FROM KALDO_MAT.V_ORDEM_COMPRA_ENTREGUE O",
                                   " WHERE O.SEQUENCIAL_NOTA_ENTRADA = :sequencial AND O.DATA_EMISSAO > :emissao"},
                                  {{"sequencial", v("SEQUENCIAL_NOTA_ENTRADA")}, {"emissao", v("DATA_EMISSAO")}});
        if (data::valueAsInteger(posteriores) > 0)
            recusa("ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !");
    }
    // 13.
    void origemNovaNota() {
        // Set only on insert, so a later change of the category's print flag does not alter the
        // origin of invoices already saved.
        if (inserindo() && cat("DEVOLUCAO") == 1)
            f("ORIGEM").setString(purchases::OrigemNotaDevolucao(int(cat("IMPRIME_NOTA_DEVOLUCAO"))));
    }
    // 14.
    void recepcaoMercadoria() {
        if (categoria().isEmpty()) return;
        const bool solicita = cat("SOLICITA_NUMERO_RECEPCAO") == 1;
        // The search for a reception applies only to the "EN" flow and not to returns. The last
        // test of this method, on ID_RECEPCAO_PRODUTO, applies in every flow.
        if (b_.vFluxoEntrada == "EN" && cat("DEVOLUCAO") != 1) {
            purchases::TRetornoNFOrigem origem;
            origem.codigo_empresa = f("CODIGO_EMPRESA").asFloat();
            origem.sequencial_nota_entrada = f("SEQUENCIAL_NOTA_ENTRADA").asFloat();
            origem.Nota_Entrada = f("NOTA_ENTRADA").asFloat();
            origem.Serie = t("SERIE");
            origem.Nota_Complemento = f("NOTA_COMPLEMENTO").asFloat();
            origem.Serie_Complemento = t("SERIE_COMPLEMENTO");
            origem.devolucao = int(cat("DEVOLUCAO"));
            origem.cod_cli_for = f("CODIGO_FORNECEDOR").asFloat();
            // Goods are received under the first invoice, not under its complements, so the chain
            // is followed back before the search. If 120 complements 100, receptions are looked up
            // for the number, series and supplier of 100.
            if (cat("NOTA_COMPLEMENTO") == 1) origem = b_.BuscaNFOrigem(origem);
            // RECEPCAO_PRODUTO knows the issuer by entity and not by supplier code, hence the
            // inner query that translates one to the other.
            Value recepcoes = valor({"/* PRG# 1753 */ SELECT COUNT(*) FROM KALDO_VEN.RECEPCAO_PRODUTO R",
                                     " WHERE R.NUMERO_NOTA_ENTRADA = :numero AND R.SERIE = :serie",
                                     "   AND R.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR F",
                                     "                         WHERE F.CODIGO_FORNECEDOR = :fornecedor)"},
                                    {{"numero", Value(origem.Nota_Entrada)},
                                     {"serie", Value(origem.Serie)},
                                     {"fornecedor", Value(origem.cod_cli_for)}});
            const bool existe = data::valueAsInteger(recepcoes) > 0;
            // This flag holds text, "S" for yes, so it is read from the row and not through cat,
            // which reads numbers.
            const bool atualiza = categoria().fieldByName("ATUALIZA_ESTOQUE_ENTRADA").asString() == "S";
            if (atualiza) {
                if (existe && solicita && vazio("ID_RECEPCAO_PRODUTO"))
                    recusa("Não existe recepção para esta nota. É necessário recepcionar a mercadoria.");
            } else if (existe) {
                recusa("A categoria usada é do tipo \"não atualiza estoque entrada\", porém existe recepção para esta "
                       "nota.\rNão é possível gravar a nota.");
            }
        }
        if (solicita && vazio("ID_RECEPCAO_PRODUTO"))
            recusa("A categoria usada esta marcada que Solicita Recepção , porém não existe recepção para esta "
                   "nota.\rInforme uma Recepção!");
    }
    // 15.
    void planoContasUnificado() {
        // The account and cost rules below belong to the unified chart of accounts; without it
        // nothing in this method runs.
        if (j_.plano_contas_unificado() != 1) return;
        JanelaNotaEntrada::ContaContabil conta = j_.verifica_conta_contabil(v("CODIGO_EMPENHO"), v("CODIGO_EMPRESA"));
        if (conta.POSSUI_OBJETO_CUSTO >= 1) {
            // Needs an active cost object that is linked to this account. An empty
            // CODIGO_OBJETO_CUSTO matches no row and counts 0, so for such an account the object
            // is also mandatory.
            Value permitido = valor({"/*PRG #1754*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                                     "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                     " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1",
                                     "   AND X.CODIGO_CONTA_CONTABIL = :conta"},
                                    {{"objeto", v("CODIGO_OBJETO_CUSTO")}, {"conta", conta.CODIGO_CONTA_CONTABIL}});
            if (data::valueAsInteger(permitido) == 0)
                recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
        }
        if (conta.POSSUI_CENTRO_CUSTO == 0 && !v("CODIGO_OBJETO_CUSTO").isNull()) f("CODIGO_OBJETO_CUSTO").clear();
        if (v("CODIGO_EMPENHO").isNull()) return;
        // The commitment must be active, of financial type 1, and tied to an account without child
        // accounts. The account may belong to the invoice's company or to a company that has it as
        // a branch: with company 3 a branch of 1, accounts of both 3 and 1 are accepted.
        Value valido = valor({"/* PRG# 1753 */ SELECT COUNT(*) FROM KALDO_GER.EMPENHO EP",
                              "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = EP.CODIGO_EMPENHO",
                              " WHERE EP.CODIGO_EMPENHO = :empenho AND EP.ATIVO = 1 AND EP.TIPO_EMPENHO_FINANCEIRO = 1",
                              "   AND (CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN",
                              "        (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :empresa))",
                              "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"},
                             {{"empenho", v("CODIGO_EMPENHO")}, {"empresa", v("CODIGO_EMPRESA")}});
        if (data::valueAsInteger(valido) == 0)
            recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
                   "configurá-la no cadastro de Plano de Contas! ");
    }
    // 16.
    void complementoDeDevolucao() {
        if (cat("NOTA_COMPLEMENTO") != 1 || cat("DEVOLUCAO") != 1) return;
        // The partner of the original is compared through its customer code, or its supplier code
        // when it has no customer, so an original booked under either field can be found.
        Value origens = valor({"/* PRG# 1753 */ SELECT COUNT(*) QUANTAS FROM KALDO_MAT.NOTA_ENTRADA X",
                               " WHERE X.NOTA_ENTRADA = :numero AND X.SERIE = :serie",
                               "   AND NVL(X.CODIGO_CLIENTE, X.CODIGO_FORNECEDOR) = :cliente"},
                              {{"numero", v("NOTA_COMPLEMENTO")}, {"serie", v("SERIE_COMPLEMENTO")}, {"cliente", v("CODIGO_CLIENTE")}});
        // A missing original is tolerated while the invoice is open. Only the post that takes
        // SITUACAO from another value to "F" is refused, so an invoice that was already closed can
        // still be saved.
        const bool fechando = t("SITUACAO") == "F" && data::valueAsString(f("SITUACAO").oldValue()) != "F";
        if (data::valueAsInteger(origens) == 0 && fechando)
            recusaAdvertencia("A categoria Informada (" + t("NOME_CATEGORIA") +
                              ") é do tipo \"Nota de Complemento\" e necessita da NF de Origem. \nA NF informada (" +
                              numero(v("NOTA_COMPLEMENTO")) + "-" + t("SERIE_COMPLEMENTO") + ") não existe.");
    }
    // 17.
    void bloqueiaNumeracao() {
        // The lock stays until the transaction ends, and until then other sessions cannot write to
        // either table. It therefore covers the number taken next by numeroProprio. It is limited
        // to new invoices of origin "D" in environment 1 with NF-e in use, so other saves do not
        // make anyone wait.
        if (b_.utiliza_nfe == 1 && b_.tipo_ambiente == 1 && t("ORIGEM") == "D" && inserindo())
            U_KALDO::detail::executa({"lock table /*PRG #1753*/ kaldo_mat.nota_saida, kaldo_mat.nota_entrada in exclusive mode"});
    }
    // 18.
    void boletimOcorrencia() {
        // True when the occurrence report differs from the one last saved. It can be worked out
        // only here, before the post, while the old value is still available. On an insert the
        // flag keeps its previous value.
        if (d_.state() == data::DatasetState::Edit)
            b_.v_ExibeMensagem = !(f("ID_BOLETIM_OCORRENCIA_DEV").oldValue() == v("ID_BOLETIM_OCORRENCIA_DEV"));
    }
    // 19.
    void nfeCancelada() {
        // A cancelled NF-e overrides whatever situation was set in the record, and the correction
        // is written by this same post.
        if (j_.retornaSituacaoNfe(v("SEQUENCIAL_NOTA_ENTRADA")) == "C" && t("SITUACAO") != "C") f("SITUACAO").setString("C");
    }
    // 20.
    void numeroProprio() {
        // Only new invoices printed by the company itself get a number here. Others keep the
        // number of the supplier's document, and a change never renumbers an invoice.
        if (!inserindo() || i("IMPRIME_NOTA") != 1) return;
        std::string tipo = purchases::TipoNumeroNota(int(cat("DEVOLUCAO")), j_.vNFE_Produtor_Rural());
        // Replaces any number already in the record. The type, from the category's return flag and
        // the rural-producer setting, decides which numbering is used.
        f("NOTA_ENTRADA").setValue(j_.NumeroNFe(v("CODIGO_EMPRESA"), tipo));
    }
    // 21.
    void ordensCompraAnimais() {
        // The window's list of orders is tested, not the database, so orders not saved yet also
        // count. The window can also switch the rule off.
        if (cat("EXIGE_ORDEM_COMPRA_ANIMAIS") == 1 && j_.OrdensCompraAnimaisVazia() && j_.valida_ordem_compra_animais())
            recusa("A Categoria informada exige que seja informada ao menos uma ordem de compra de animais!!");
    }
    // 22.
    void totalNegativo() {
        // A null total passes, as the items may not be entered yet, and so does zero.
        if (!v("VALOR_TOTAL").isNull() && f("VALOR_TOTAL").asFloat() < 0)
            recusa("O valor total não pode ser negativo! Por favor, verifique se já foi informado o valor total dos "
                   "Produtos ou dos Serviços ou se o valor do desconto não está deixando o total da nota com valor "
                   "Negativo!",
                   ui::MsgType::Warning);
    }
    // 23.
    void numeroTimbrado() {
        // Applies only where the configured company country is 5860, and only when a number was
        // typed.
        if (data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) != 5860 || vazio("NUMERO_TIMBRADO")) return;
        // The number must belong to the invoice's supplier or, for an invoice with a customer, to
        // a supplier that is the same entity as that customer. If several match, the one with the
        // earliest DATA_VALIDADE is used because of the ordering.
        auto timbrado = abre({"/*PRG #1754*/ SELECT CT.ID_CONTROLE_TIMBRADO, CT.DATA_VALIDADE FROM KALDO_FIS.CONTROLE_TIMBRADO CT",
                              " WHERE CT.NUMERO_TIMBRADO = :numero",
                              "   AND (CT.CODIGO_FORNECEDOR = :fornecedor OR CT.CODIGO_FORNECEDOR IN",
                              "        (SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F",
                              "           JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = F.ID_ENTIDADE",
                              "          WHERE C.CODIGO_CLIENTE = :cliente))",
                              " ORDER BY CT.DATA_VALIDADE"},
                             {{"numero", v("NUMERO_TIMBRADO")}, {"fornecedor", v("CODIGO_FORNECEDOR")}, {"cliente", v("CODIGO_CLIENTE")}});
        if (timbrado->isEmpty()) recusa("Número Timbrado inválido ou não cadastrado! Por favor, verifique!");
        // The record takes the identifier and validity from the register, so a validity date
        // already in the record is overwritten.
        f("ID_CONTROLE_TIMBRADO").setValue(timbrado->fieldValue("ID_CONTROLE_TIMBRADO"));
        f("DATA_VALIDADE").setValue(timbrado->fieldValue("DATA_VALIDADE"));
    }
    // 24.
    void parcelaContrato() {
        // Without a contract or an entry date there is nothing to compare, and the rule depends on
        // the window's contract setting.
        if (j_.contrato_despesa() != 1 || v("ID_CONTRATO").isNull() || v("DATA_ENTRADA").isNull()) return;
        // an instalment without a due date falls due before any entry, as its field's exit says
        if (v("VENCIMENTO_PARCELA").isNull() || f("VENCIMENTO_PARCELA").asDateTime() < f("DATA_ENTRADA").asDateTime())
            recusa("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título "
                   "do contrato!");
    }
    // 25.
    void permissaoCategoria() {
        // The category needs no permission when UTILIZA_PERMISSAO_USUARIO is 0 or null; otherwise
        // the database user of the session must be listed for it.
        auto p = abre({"/* PRG# 1753 */ SELECT NVL(T.POSSUI_RECEPCAO_FISICA, 0) POSSUI_RECEPCAO_FISICA",
                       "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA T",
                       " WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND T.ATIVA = 1",
                       "   AND (NVL(T.UTILIZA_PERMISSAO_USUARIO, 0) = 0",
                       "        OR EXISTS (SELECT 1 FROM KALDO_MAT.CATEGORIA_ENTRADA_USUARIO CU",
                       "                    WHERE CU.SEQUENCIAL_CATEGORIA_ENTRADA = T.SEQUENCIAL_CATEGORIA_ENTRADA",
                       "                      AND CU.USUARIO = USER))"},
                      {{"categoria", v("SEQUENCIAL_CATEGORIA_ENTRADA")}});
        // A missing or inactive category gives no row either, so it ends in this same refusal.
        if (p->isEmpty()) recusa("Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!");
        recepcaoFisica_ = data::valueAsInteger(p->fieldValue("POSSUI_RECEPCAO_FISICA")) == 1;
    }
    // 26, physical reception.
    void recepcaoFisica() {
        if (!recepcaoFisica_) return;
        // Only receptions of document type 'N' in the same company count, matched by number,
        // series and the supplier's code on the entity.
        auto r = abre({"/* PRG# 1753 */ SELECT R.ID_RECEPCAO_PRODUTO, R.DATA_RECEPCAO FROM KALDO_VEN.RECEPCAO_PRODUTO R",
                       "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                       " WHERE R.NUMERO_NOTA_ENTRADA = :numero AND R.SERIE = :serie AND R.CODIGO_EMPRESA = :empresa",
                       "   AND R.TIPO_DOCUMENTO = 'N' AND E.CODIGO_ENTIDADE = :fornecedor"},
                      {{"numero", v("NOTA_ENTRADA")},
                       {"serie", v("SERIE")},
                       {"empresa", v("CODIGO_EMPRESA")},
                       {"fornecedor", v("CODIGO_FORNECEDOR")}});
        // No reception yet, or one without a date, leaves nothing to compare and the save goes on.
        if (r->isEmpty() || r->fieldByName("DATA_RECEPCAO").isNull()) return;
        // Times are cut off here and in the comparisons below, so a reception at 15:00 equals an
        // entry date of the same day.
        rtl::DateTime recepcao = r->fieldByName("DATA_RECEPCAO").asDateTime().dateOnly();
        if (!v("DATA_ENTRADA").isNull() && f("DATA_ENTRADA").asDateTime().dateOnly() == recepcao) return;
        std::string id = r->fieldByName("ID_RECEPCAO_PRODUTO").asString(), dia = rtl::dateToStr(recepcao);
        // Goods cannot arrive before their invoice is issued. With a reception on 12 March, an
        // issue date of 13 March is refused; an issue date of 10 March with entry on the 15th
        // leads to the question below.
        if (!v("DATA_EMISSAO").isNull() && f("DATA_EMISSAO").asDateTime().dateOnly() > recepcao)
            recusa("Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data Emissão da Nota está maior "
                   "que a Data da Recepção Física das mercadorias! Recepção Física no. " + id + " feita na data: " + dia +
                       "! Verifique!",
                   ui::MsgType::Warning);
        // Answering no ends the post, so an entry date that differs from the reception, or is
        // empty, is never saved through this path.
        if (ui::messageDlg("Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das mercadorias! "
                           "Recepção Física no. " + id + " feita na data: " + dia +
                               "! Deseja atualizar a Data Entrada da Nota? (S/N)",
                           ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        f("DATA_ENTRADA").setDateTime(recepcao);
    }
    // 26, freight documents.
    void municipiosFrete() {
        if (!purchases::ModeloExigeMunicipiosFrete(t("CODIGO_MODELO_DOCUMENTO"))) return;
        // The old situation is what counts: an invoice being closed by this very post is still
        // checked, while one that was already closed is left alone.
        const bool aberta = inserindo() || data::valueAsString(f("SITUACAO").oldValue()) != "F";
        if (!aberta) return;
        if (v("ORIGEM_FRETE").isNull())
            recusa("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município Origem. Por "
                   "favor, verifique!");
        if (v("DESTINO_FRETE").isNull())
            recusa("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município Destino. Por "
                   "favor, verifique!");
    }

    TF_Nota_Entrada_Novo& b_;
    data::Dataset& d_;
    JanelaNotaEntrada& j_;
    // Null until categoria() is first called; a row that was not found is kept as an open, empty
    // query.
    std::unique_ptr<data::Query> categoria_;
    // Digits only, filled by documentoEmitente and read by chaveAcesso.
    std::string documento_, cnpjEmpresa_;
    bool recepcaoFisica_ = false;
};

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforePost(data::Dataset& d) { Checagens(*this, d).executa(); }

// Builds one text from the invoice's identifying data, decides whether the question is due, counts
// the similar invoices and remembers the text if the clerk agrees. The remembered text links the
// two callers: the question answered before the save is not repeated when BeforePost arrives here
// with the same data.
void TF_Nota_Entrada_Novo::ConfirmaQuaseDuplicada(data::Dataset& d, bool antesDaGravacao) {
    // These fields decide both whether an invoice has changed and whether an earlier answer still
    // holds. A field added to the query's conditions belongs here too, or changing it would not
    // bring the question back.
    static const char* const kIdentidade[] = {"CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "CODIGO_CLIENTE", "NOTA_ENTRADA",
                                               "SERIE", "ESPECIE", "ORIGEM", "ID_PROPRIEDADE_RURAL"};
    auto v = [&d](const char* n) { return d.fieldValue(n); };
    std::string identidade = data::valueAsString(v("SEQUENCIAL_NOTA_ENTRADA"));
    bool mudou = d.state() == data::DatasetState::Insert;
    // Builds, for example, "9001|1|55||1200|1|NF|D|" for record 9001 of company 1, supplier 55, no
    // customer, invoice 1200/1, species NF, origin D and no property. The bars keep empty fields
    // in place, so a supplier 55 cannot be taken for a customer 55.
    for (const char* c : kIdentidade) {
        identidade += "|" + (v(c).isNull() ? std::string() : data::valueAsString(v(c)));
        const data::Field& f = d.fieldByName(c);
        mudou = mudou || !(f.value() == f.oldValue());
    }
    // inside a write no box waits for the clerk: the window's save asked before it began
    if (!antesDaGravacao && (!mudou || identidade == quaseDuplicadaConfirmada_)) return;
    // An earlier answer is forgotten before asking again, so a refusal, or a count of zero, leaves
    // nothing accepted.
    quaseDuplicadaConfirmada_.clear();
    // A supplier code of 0 is treated like no supplier and is bound as null, which makes the query
    // compare by customer.
    const bool comFornecedor = !v("CODIGO_FORNECEDOR").isNull() && data::valueAsInteger(v("CODIGO_FORNECEDOR")) != 0;
    // Partner codes are compared only within their own kind, so supplier 55 does not match
    // customer 55. UPPER on both sides makes "NF" and "nf" the same species. The sequence test
    // leaves out the invoice itself and needs that field filled, since a comparison with null
    // matches no row. The property narrows the search only when given.
    auto outras = abre(
        {"/* PRG# 1753 */ SELECT COUNT(*) QUANTAS FROM KALDO_MAT.NOTA_ENTRADA X",
         " WHERE X.CODIGO_EMPRESA = :empresa",
         "   AND ((:fornecedor IS NULL AND X.CODIGO_FORNECEDOR IS NULL",
         "         AND NVL(X.CODIGO_FORNECEDOR, X.CODIGO_CLIENTE) = :cliente)",
         "     OR (:fornecedor IS NOT NULL AND X.CODIGO_FORNECEDOR IS NOT NULL",
         "         AND NVL(X.CODIGO_FORNECEDOR, X.CODIGO_CLIENTE) = :fornecedor))",
         "   AND X.NOTA_ENTRADA = NVL(:numero, 0)",
         "   AND X.SERIE = :serie",
         "   AND UPPER(X.ESPECIE) = UPPER(:especie)",
         "   AND X.ORIGEM = :origem",
         "   AND X.SEQUENCIAL_NOTA_ENTRADA <> :sequencial",
         "   AND (:propriedade IS NULL OR X.ID_PROPRIEDADE_RURAL = :propriedade)"},
        {{"empresa", v("CODIGO_EMPRESA")},
         {"fornecedor", comFornecedor ? v("CODIGO_FORNECEDOR") : Value()},
         {"cliente", v("CODIGO_CLIENTE")},
         {"numero", v("NOTA_ENTRADA")},
         {"serie", v("SERIE")},
         {"especie", v("ESPECIE")},
         {"origem", v("ORIGEM")},
         {"sequencial", v("SEQUENCIAL_NOTA_ENTRADA")},
         {"propriedade", v("ID_PROPRIEDADE_RURAL")}});
    if (data::valueAsInteger(outras->fieldValue("QUANTAS")) == 0) return;
    if (ui::messageDlg("Já existe uma Nota Fiscal lançada com os dados informados, divergindo apenas caracteres "
                       "em maiúsculo ou minúsculo no campo \"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // Stored only after a yes, so the post that follows with the same data does not ask again.
    quaseDuplicadaConfirmada_ = identidade;
}

purchases::TRetornoNFOrigem TF_Nota_Entrada_Novo::BuscaNFOrigem(const purchases::TRetornoNFOrigem& nf) {
    // The walk along the chain is done by the rule in purchases; the function passed to it
    // supplies one step, finding the invoice that the current one complements.
    return purchases::BuscaNFOrigem(nf, [this](const purchases::TRetornoNFOrigem& atual)
                                            -> std::optional<purchases::TRetornoNFOrigem> {
        // The same query object is reopened with new parameters at each step, so its current row
        // is valid only until the next step.
        nota_entrada::reabre(*Q_BuscaNFOrigem, {{"codigo_empresa", Value(atual.codigo_empresa)},
                                                {"nota_complemento", Value(atual.Nota_Complemento)},
                                                {"serie_complemento", Value(atual.Serie_Complemento)},
                                                {"cli_for", Value(atual.cod_cli_for)},
                                                {"devolucao", Value(atual.devolucao)}});
        // An empty result tells the walk that no earlier invoice exists.
        if (Q_BuscaNFOrigem->isEmpty()) return std::nullopt;
        // The values are copied out of the query before returning, because the next step reopens
        // it. The complement number and series go along since they are the search values for the
        // following step.
        purchases::TRetornoNFOrigem r;
        data::Query& q = *Q_BuscaNFOrigem;
        r.codigo_empresa = q.fieldByName("CODIGO_EMPRESA").asFloat();
        r.sequencial_nota_entrada = q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").asFloat();
        r.cod_cli_for = q.fieldByName("COD_CLI_FOR").asFloat();
        r.devolucao = int(q.fieldByName("DEVOLUCAO").asInteger());
        r.Nota_Entrada = q.fieldByName("NOTA_ENTRADA").asFloat();
        r.Serie = q.fieldByName("SERIE").asString();
        r.Nota_Complemento = q.fieldByName("NOTA_COMPLEMENTO").asFloat();
        r.Serie_Complemento = q.fieldByName("SERIE_COMPLEMENTO").asString();
        return r;
    });
}
