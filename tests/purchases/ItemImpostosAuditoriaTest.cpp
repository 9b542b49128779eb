// The item window's tax codes: the CFOP exit with its credit defaults and state checks, the
// ICMS and PIS/COFINS code exits, their lookups, the stock credit boxes, and the lookups of
// the recalculation and of the item post.
#include <functional>

#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/ItemEntradaFixture.h"

using data::Value;

namespace {

// Works the item window's code edits as a user would and checks what an exit writes into the item,
// which controls it opens or closes and which messages it shows. The constructor seeds the tax
// tables and one stored item; naJanela opens that item, runs the test's steps inside the modal
// window and leaves without saving. Case tables often run in one open window, so a case starts
// from what the one before it left and the order of rows matters. Expected refusals are queued
// before the exit that raises them, and scriptDone() confirms that they came.
class ItemImpostos : public ItemEntrada {
protected:
    ItemImpostos() {
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("UPDATE KALDO_FIS.EMPRESA SET ID_PAIS = 55 WHERE CODIGO_EMPRESA = 1");
        // The two ICMS codes the tests switch between: '000' has taxation type 1 (taxed), '040'
        // type 2 (exempt). The type, not the code, is what V_CodigoTipoTributacao is later
        // compared with.
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('000', 'TRIBUTADA INTEGRALMENTE', 1, 0, 0)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('040', 'ISENTA', 2, 0, 0)");
        // Each string is spliced into the VALUES list as code, name and TIPO_NATUREZA. The names
        // matter too: the CFOP lookup test expects the natures in name order.
        for (const char* n : {"1101, 'COMPRA PARA COMERCIALIZACAO', 'DE'", "1102, 'COMPRA PARA INDUSTRIALIZACAO', 'DE'",
                              "2102, 'COMPRA DE OUTRO ESTADO', 'FE'", "1556, 'USO E CONSUMO', 'DE'"})
            exec(std::string("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
                             "OPERACAO) VALUES (") + n + ", 'E')");
        exec("INSERT INTO KALDO_FIS.BASE_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES (1, 'REVENDA')");
        exec("INSERT INTO KALDO_FIS.BASE_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES (2, 'INSUMOS')");
        exec("INSERT INTO KALDO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES (101, 'BASICA')");
        exec("INSERT INTO KALDO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES (102, 'DIFERENCIADA')");
        // 1102 and 2102 allow 2/102, 1101 allows 1/101 and 2/102; 1556 has no credit setup
        for (const char* b : {"2, 1102", "1, 1101", "2, 1101", "2, 2102"})
            exec(std::string("INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP (CODIGO_BASE_CREDITO, CODIGO_NATUREZA_OPERACAO) "
                             "VALUES (") + b + ")");
        // Mirrors the base rows above, so that a CFOP allows matching bases and types. 1101 has
        // two of each, which gives the choice of the smallest something to choose from.
        for (const char* t : {"102, 1102", "101, 1101", "102, 1101", "102, 2102"})
            exec(std::string("INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) "
                             "VALUES (") + t + ")");
        // Code '70' is given no rates, so switching to it has to bring the PIS and COFINS rates to
        // 0.
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, DESCRICAO, OPERACAO, "
             "CODIGO_TIPO_TRIBUTACAO, INCIDE_CUSTO_MEDIO) VALUES ('70', 'SEM CREDITO', 'E', 2, 0)");
        // An UPDATE, so the row for '50' has to exist already. It carries one pair of rates per
        // regime: 1.65 and 7.6 non-cumulative, 0.65 and 3 cumulative.
        exec("UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, "
             "ALIQ_COFINS_NAO_CUMULATIVO = 7.6, ALIQ_PIS_CUMULATIVO = 0.65, ALIQ_COFINS_CUMULATIVO = 3, "
             "POSSUI_EXCECAO_BASE_PIS_COFINS = 1, DEDUZ_ICMS_BASE_PIS = 1 WHERE CODIGO_SITUACAO_PIS_COFINS = '50'");
        // The item has to be stored before the UPDATE that fills in its taxes. Its goods value of
        // 1000 is behind most expected figures: 18 % ICMS is 180, 1.65 % PIS is 16.5 and 7.6 %
        // COFINS is 76.
        itemGravado(10, 100);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', ICMS = 18, "
             "BASE_CALCULO_ICMS = 1000, VALOR_ICMS_NFE = 180, SITUACAO_TRIBUTARIA_IPI = '00', IPI = 10, "
             "SITUACAO_TRIBUTARIA_PIS = '50', ALIQUOTA_PERCENTUAL_PIS = 1.65, ALIQUOTA_PERCENTUAL_COFINS = 7.6, "
             "CODIGO_NATUREZA_OPERACAO = 1102, CODIGO_BASE_CREDITO = 2, CODIGO_TIPO_CREDITO = 102, "
             "ID_CLASSIFICACAO_FISCAL = 40, CODIGO_TIPO_TRIBUTACAO = 1, CODIGO_EMPRESA = 1");
    }
    // Opens the saved item, runs `passos` in the shown window and leaves without saving.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        auto& j = janelaItem();
        // Registered before Abre, because the window is modal: the steps run inside that call, and
        // it returns once the window has been left.
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            // "No" to the changed-data question discards the edits, so the item in the table stays
            // as the test prepared it.
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // A user's click on a box: its tab shows, the box takes the focus, then toggles.
    static void clica(ui::CheckBox* c) {
        // Climbs all the way to the top and does not stop at the first tab sheet, so a box on
        // nested tabs has each of its pages brought to the front.
        for (ui::Control* p = c->parent(); p; p = p->parent())
            if (auto* t = dynamic_cast<ui::TabSheet*>(p)) t->pageControl()->setActivePage(t);
        c->setFocus();
        c->userClick();
    }
    // Null reads as 0 here, so a comparison with 0 cannot tell an empty field from a zero. Where
    // that matters, use s() or isNull().
    double n(const char* c) { return campo(c).isNull() ? 0 : campo(c).asFloat(); }
    // Null becomes the word "null", which lets a case table expect an empty field in the same
    // column as a code.
    std::string s(const char* c) { return campo(c).isNull() ? std::string("null") : campo(c).asString(); }
};

// The text names CFOP 1556, the seeded CFOP without base or type rows, so it fits only cases that
// type that code.
const char* const kSemCredito = "É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de "
                                "Natureza de Operação, para o CFOP 1556! Por favor, verifique!";

} // namespace

TEST_F(ItemImpostos, CfopExitTakesTheCreditDefaultsOfANewCfopAndChecksTheStates) {
    // Base and type are checked after refusals as well. For 2102 the credit goes from 1/101 to
    // 2/102 although the exit aborts, so the defaults are written before the state check refuses
    // the CFOP.
    struct Caso {
        const char* nome;
        const char* cfop;
        const char* mensagem;   // "" when accepted
        const char* base;       // the credit base and type afterwards
        const char* tipo;
    } casos[] = {
        {"the same CFOP keeps a credit the user changed", "1102", "", "1", "101"},
        {"another CFOP takes its smallest base and type", "1101", "", "1", "101"},
        {"a CFOP without credit setup clears the credit", "1556", kSemCredito, "null", "null"},
        {"an interstate CFOP for a supplier of the same state", "2102",
         "Não pode utilizar este CFOP, pois não é de Dentro do Estado!", "2", "102"},
    };
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // 1/101 is not allowed for 1102, so the first case can find it unchanged only if
            // leaving the same CFOP does not load the defaults again.
            campo("CODIGO_BASE_CREDITO").setInteger(1);   // the user's own choice
            campo("CODIGO_TIPO_CREDITO").setInteger(101);
            ui::DbEdit* e = t.tela().DBEdit18;
            // The enter handler is run by hand, ahead of the text, so that the edit passes through
            // enter, change and exit in the order it does under a user.
            if (e->onEnter) e->onEnter();
            e->setText(c.cfop);
            if (*c.mensagem) {
                // Queued before the exit, since the message is shown and answered while the exit
                // is still running.
                ui.answerNext(c.mensagem, ui::Result_OK);
                EXPECT_THROW(e->exit(), rtl::Abort);
            } else {
                e->exit();
            }
            EXPECT_EQ(s("CODIGO_BASE_CREDITO"), c.base);
            EXPECT_EQ(s("CODIGO_TIPO_CREDITO"), c.tipo);
            EXPECT_TRUE(ui.scriptDone());
            // Puts the stored CFOP back directly in the field, so each case changes from 1102 and
            // not from the CFOP of the case before.
            campo("CODIGO_NATUREZA_OPERACAO").setInteger(1102);
        }
        // an interstate CFOP opens the DIFAL tab even when refused; an empty one closes it silently
        EXPECT_TRUE(t.tela().tbDifal->tabVisible());
        // Messages from the refused cases are already recorded, so silence is measured as an
        // unchanged count and not as an empty list.
        size_t mensagens = ui.messages().size();
        if (t.tela().DBEdit18->onEnter) t.tela().DBEdit18->onEnter();
        t.tela().DBEdit18->setText("");
        // An empty CFOP still aborts the exit, yet the field is left null and nothing is shown.
        EXPECT_THROW(t.tela().DBEdit18->exit(), rtl::Abort);
        EXPECT_TRUE(campo("CODIGO_NATUREZA_OPERACAO").isNull());
        EXPECT_FALSE(t.tela().tbDifal->tabVisible());
        EXPECT_EQ(ui.messages().size(), mensagens);
    });
}

TEST_F(ItemImpostos, AFreightInvoicesCfopIsNotCheckedAgainstTheStates) {
    // The freight flag lifts the state check alone: 2102, refused for this supplier in an ordinary
    // category, is now accepted.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit18, "2102");
        EXPECT_EQ(n("CODIGO_NATUREZA_OPERACAO"), 2102);
        EXPECT_TRUE(ui.messages().empty());
        // the credit setup is still required
        ui.answerNext(kSemCredito, ui::Result_OK);
        if (t.tela().DBEdit18->onEnter) t.tela().DBEdit18->onEnter();
        t.tela().DBEdit18->setText("1556");
        // The edit steps are written out here so that the expected abort is tied to the exit and
        // not to entering or typing.
        EXPECT_THROW(t.tela().DBEdit18->exit(), rtl::Abort);
        EXPECT_TRUE(ui.scriptDone());
    });
}

TEST_F(ItemImpostos, CfopLookupOffersTheEntryNaturesOfTheIssuersState) {
    // With a supplier in SP the lookup lists the natures seeded as 'DE', with one in PR those
    // seeded as 'FE'. The codes follow the order of the names: COMERCIALIZACAO, INDUSTRIALIZACAO,
    // USO E CONSUMO.
    struct Caso {
        const char* ufFornecedor;
        int cfop;              // the item's CFOP, one the state allows
        const char* codigos;   // the natures offered, by name
    } casos[] = {{"SP", 1102, "1101 1102 1556"}, {"PR", 2102, "2102"}};
    auto& j = janelaItem();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ufFornecedor);
        exec("UPDATE KALDO_MAT.FORNECEDOR SET UF = :uf", binds({{"uf", Value(c.ufFornecedor)}}));
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_NATUREZA_OPERACAO = :c", binds({{"c", c.cfop}}));
        // The tables were changed behind the open datasets. The items are reopened and the search
        // is run again so that the window sees the new CFOP and supplier state.
        itens->close();
        itens->open();
        b->btnLocalizaClick();
        // The search reloads the invoices, so the cursor is put back on invoice 101; without it
        // the rest of the case would mean nothing.
        ASSERT_TRUE(b->Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101)));
        std::string vistos;
        // Set up before the item window opens: the lookup is a second modal form inside it, and
        // its rows are read while it is showing. The cast relies on the form name given here.
        ui.onEveryModal("TF_PesquisaGlobal2", [&](ui::Form& form) {
            auto& p = static_cast<TF_PesquisaGlobal2&>(form);
            for (p.Query->first(); !p.Query->eof(); p.Query->next())
                vistos += (vistos.empty() ? "" : " ") + p.Query->fieldByName("Código").asString();
            p.B_Cancela->click();
        });
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // Returns after the lookup has been read and cancelled, so vistos is filled by now and
            // the CFOP can be checked for being untouched.
            t.tela().b_cfop->click();
            EXPECT_EQ(n("CODIGO_NATUREZA_OPERACAO"), c.cfop);   // cancelled: nothing written
            t.setActiveControl(nullptr);   // the focus leaves the CFOP edit, as a click on "Sair" does
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        EXPECT_EQ(vistos, c.codigos);
    }
}

TEST_F(ItemImpostos, IcmsCodeExitZeroesTheStatedIcmsOnlyWhenChangedAndRecomputesAnInjunctionsPisBase) {
    // an untaxed item whose supplier's NF-e states ICMS
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '040', ICMS = 0, VALOR_ICMS_NFE = 0, "
         "CODIGO_TIPO_TRIBUTACAO = 2, VALOR_ICMS_DESTACADO_NFE = 50, BASE_CALCULO_PIS = 500, BASE_CALCULO_COFINS = 500");
    // Lets the category credit ICMS, so the stock credit box follows the code: ticked for a taxed
    // one, cleared for an exempt one.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 1");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui::DbEdit* e = t.tela().DBEdit20;
        // only digits and backspace get into the code
        for (auto [tecla, fica] : {std::pair{U'a', false}, {U'5', true}, {char32_t(8), true}}) {
            // The handler takes the key by reference and sets it to 0 to swallow it, so it works
            // on a copy and the original is left for the table.
            char32_t k = tecla;
            e->onKeyPress(k);
            EXPECT_EQ(k != 0, fica);
        }
        // The order carries the meaning: the item is stored with '040', so the first row is
        // unchanged, '000' is then new, and '040' is new once more in the third. There the PIS
        // base goes from 500 to 1000, as the exempt code leaves no ICMS to take out.
        struct Caso {
            const char* nome;
            const char* codigo;
            int liminar;   // the supplier's injunction takes ICMS out of the PIS/COFINS base
            double destacado, basePis;
            int tipo;
            bool creditaIcms;
        } casos[] = {
            {"unchanged code keeps the stated ICMS, the PIS base and the user's stock credit", "040", 0, 50, 500, 2,
             true},
            {"a new code zeroes the stated ICMS and sets the stock credit", "000", 0, 0, 500, 1, true},
            {"a new code for an injunction supplier recomputes the PIS base", "040", 1, 0, 1000, 2, false},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Written while the window is open, so the exit has to look the flag up again instead
            // of relying on a value read at opening.
            exec("UPDATE KALDO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = :l", binds({{"l", c.liminar}}));
            // Ticked before each case. Still ticked after the unchanged '040' means the box was
            // left alone; cleared after the new '040' means the exit set it.
            t.tela().cbIcms->setChecked(true);
            digita(e, c.codigo);
            EXPECT_NEAR(n("VALOR_ICMS_DESTACADO_NFE"), c.destacado, 1e-9);
            EXPECT_NEAR(n("BASE_CALCULO_PIS"), c.basePis, 1e-9);
            EXPECT_EQ(t.V_CodigoTipoTributacao, c.tipo);
            // the stated ICMS is typed only for an untaxed code
            EXPECT_EQ(t.tela().Edt_ValorIcmsDestacadoNfe->enabled(), c.tipo != 1);
            EXPECT_EQ(t.tela().cbIcms->checked(), c.creditaIcms);
            EXPECT_EQ(n("CREDITA_ICMS"), c.creditaIcms ? 1 : 0);
        }
        // a new rate alone never touches the stock credit
        digita(e, "000");
        EXPECT_TRUE(t.tela().cbIcms->checked());
        // The user's own choice against a taxed code. The new rate recomputes the value, 1000 x 12
        // % = 120, but must not tick the box again.
        t.tela().cbIcms->setChecked(false);
        digita(t.tela().DBEdit4, "12");
        EXPECT_FALSE(t.tela().cbIcms->checked());
        EXPECT_NEAR(n("VALOR_ICMS_NFE"), 120, 1e-9);
        // an emptied code is left without a message
        digita(e, "");
        EXPECT_TRUE(ui.messages().empty());
    });
}

TEST_F(ItemImpostos, PisCofinsCodeSetsStockCreditsExceptionFlagsAndTheDefaultRatesOfANewCode) {
    // The item starts on '70' with odd rates of 2 and 9, so the first case is a change of code and
    // has to replace both.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET SITUACAO_TRIBUTARIA_PIS = '70', ALIQUOTA_PERCENTUAL_PIS = 2, "
         "ALIQUOTA_PERCENTUAL_COFINS = 9");
    // The rows switch between '50' and '70' on purpose: default rates are taken only for a new
    // code, so '70' has to come between two rows that expect the defaults of '50'. The PIS value
    // follows the rate on a base of 1000: 1.65 gives 16.5, a typed 3 gives 30, 0.65 gives 6.5.
    struct Caso {
        const char* nome;
        const char* incidencia;   // the company's PIS/COFINS regime
        double digitaPis;         // a rate typed before the exit (< 0: none)
        const char* codigo;
        double pis, cofins, valorPis;
        bool credita;
    } casos[] = {
        {"non-cumulative company (null)", "NULL", -1, "50", 1.65, 7.6, 16.5, true},
        {"the same code again keeps a typed rate", "NULL", 3, "50", 3, 7.6, 30, true},
        {"a code without credit", "NULL", -1, "70", 0, 0, 0, false},
        {"cumulative company", "2", -1, "50", 0.65, 3, 6.5, true},
        {"non-cumulative company (1)", "1", -1, "70", 0, 0, 0, false},
        {"non-cumulative company (1), credit code", "1", -1, "50", 1.65, 7.6, 16.5, true},
    };
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Joined into the SQL as text so that NULL can be one of the cases. NULL and 1 both
            // take the non-cumulative rates, 2 the cumulative ones.
            exec(std::string("UPDATE KALDO_FIS.EMPRESA SET INCIDENCIA_TRIB_PIS_COFINS = ") + c.incidencia);
            if (c.digitaPis >= 0) campo("ALIQUOTA_PERCENTUAL_PIS").setFloat(c.digitaPis);
            digita(t.tela().DBEdit51, c.codigo);
            EXPECT_NEAR(n("ALIQUOTA_PERCENTUAL_PIS"), c.pis, 1e-9);
            EXPECT_NEAR(n("ALIQUOTA_PERCENTUAL_COFINS"), c.cofins, 1e-9);
            EXPECT_NEAR(n("VALOR_PIS_NFE"), c.valorPis, 1e-9);
            EXPECT_EQ(t.tela().cbPis->checked(), c.credita);
            EXPECT_EQ(t.tela().cbCofins->checked(), c.credita);
            EXPECT_EQ(n("CREDITA_COFINS"), c.credita ? 1 : 0);
            // Both boxes stay disabled for either code: they show what the code decides and take
            // no click from the user.
            EXPECT_FALSE(t.tela().cbPis->enabled());
            EXPECT_FALSE(t.tela().cbCofins->enabled());
            // The std::string makes this a comparison of text; two char pointers would be compared
            // by address.
            EXPECT_EQ(n("POSSUI_EXCECAO_BASE_PIS_COFINS"), c.codigo == std::string("50") ? 1 : 0);
            EXPECT_EQ(n("DEDUZ_ICMS_BASE_PIS"), c.codigo == std::string("50") ? 1 : 0);
        }
    });
}

TEST_F(ItemImpostos, CreditBaseAndTypeMustBeAllowedForTheCfop) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The pair allowed for 1102 goes through first, with no message queued. Base 1 and type
        // 101 are valid codes too, but set up for 1101, so their refusal is about the CFOP and not
        // about an unknown code.
        digita(t.tela().DBEdit49, "2");
        digita(t.tela().DBEdit50, "102");
        ui.answerNext("Base de Crédito não permitido para o CFOP 1102! ", ui::Result_OK);
        if (t.tela().DBEdit49->onEnter) t.tela().DBEdit49->onEnter();
        t.tela().DBEdit49->setText("1");
        EXPECT_THROW(t.tela().DBEdit49->exit(), rtl::Abort);
        ui.answerNext("Tipo de Crédito não permitido para o CFOP 1102! ", ui::Result_OK);
        t.tela().DBEdit50->setText("101");
        EXPECT_THROW(t.tela().DBEdit50->exit(), rtl::Abort);
        EXPECT_TRUE(ui.scriptDone());
    });
}

TEST_F(ItemImpostos, ImportOrComplementCategoryKeepsATypedIcmsBase) {
    // The typed 700 survives for an import or a complement, while an ordinary category goes back
    // to the computed 1000. A zero counts as not typed and is computed even for an import.
    struct Caso {
        const char* nome;
        int importacao, complemento;
        double digitada, base;
    } casos[] = {
        {"ordinary category takes the computed base", 0, 0, 700, 1000},
        {"import category keeps a typed base", 1, 0, 700, 700},
        {"complement category keeps a typed base", 0, 1, 700, 700},
        {"an import category's zero base is computed", 1, 0, 0, 1000},
    };
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = :i, NOTA_COMPLEMENTO = :c",
                 binds({{"i", c.importacao}, {"c", c.complemento}}));
            // True only when both flags are 0, that is, when the base is to be computed whatever
            // was typed.
            EXPECT_EQ(t.BuscaBaseICMS(), c.importacao == 0 && c.complemento == 0);
            campo("BASE_CALCULO_ICMS").setFloat(c.digitada);
            // Just the base and the tax values are asked to be updated; the other flags keep their
            // defaults. The codes are the item's own, so no change of code plays a part.
            FlagsVerificaSituacao v;
            v.atualiza_base = v.atualiza_valor_imposto = true;
            t.verifica_situacao("000", "00", "50", v);
            EXPECT_NEAR(n("BASE_CALCULO_ICMS"), c.base, 1e-9);
        }
    });
}

TEST_F(ItemImpostos, PisCofinsRateOfTheItemPostOverThePresumedCredit) {
    // The result is a fraction, not a percentage: 1.65 % is 0.0165. A presumed credit scales it,
    // so 60 % gives 0.6 x 0.0165 = 0.0099 and 80 % gives 0.0132.
    struct Caso {
        const char* nome;
        const char* empresaObservacao;   // company of the PIS observation of 1.65 % ("" none)
        const char* preparo;             // more SQL of the case
        double aliquota;
    } casos[] = {
        {"no observation: 0", "", "", 0},
        {"the company's observation rate", "1", "", 0.0165},
        {"another company's observation does not count", "2", "", 0},
        {"an observation of every company counts", "NULL", "", 0.0165},
        {"the material's presumed credit of 60 %", "1",
         "UPDATE KALDO_FIS.CLASSIFICACAO_FISCAL SET CREDITO_PRESUMIDO_PIS_COFINS = 60 WHERE ID_CLASSIFICACAO_FISCAL = 40",
         0.6 * 1.65 / 100},
        {"the product's class before the material's", "1",
         "UPDATE KALDO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 41 WHERE SEQUENCIAL_PRODUTO = 70", 0.8 * 1.65 / 100},
    };
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
         "CREDITO_PRESUMIDO_PIS_COFINS) VALUES (41, '4819.20.00', 80)");
    // Links product 70 to material 7, still without a tax class, so the fifth case falls back to
    // the material's class and the last one can put class 41 ahead of it.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (70, 7)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Only the observations are cleared between cases. What a case's extra SQL changes
            // stays, so the last case has both 60 and 80 on file and shows that the product's
            // class wins.
            exec("DELETE FROM KALDO_MAT.OBSERVACAO_IMPOSTO");
            // An empty string inserts no observation at all, while the text NULL inserts one
            // without a company, which counts for every company.
            if (*c.empresaObservacao)
                exec(std::string("INSERT INTO KALDO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, "
                                 "SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_EMPRESA, ALIQUOTA) "
                                 "VALUES (1, '1102', 5, ") +
                     c.empresaObservacao + ", 1.65)");
            if (*c.preparo) exec(c.preparo);
            EXPECT_NEAR(t.BuscaAliquotaPisCofins(*itens, 5), c.aliquota, 1e-12);
            EXPECT_EQ(t.BuscaAliquotaPisCofins(*itens, 6), 0);   // no COFINS observation
        }
    });
}

TEST_F(ItemImpostos, Code090OfATransferCategoryKeepsItsRateAndOpensRateAndBase) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
         "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('090', 'OUTRAS', 3, 0, 0)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET IMPRIME_OBS_LIVROS = 0, IMPRIME_OBS_ALIQUOTA_ICMS = 12");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // Closed by hand first, so finding it enabled later shows that the exit with '090' opened
        // it.
        t.tela().DBEdit43->setEnabled(false);
        // The stored rate is 18. The exit has to bring that back over this 5, which never passed
        // through the rate edit.
        campo("ICMS").setFloat(5);   // written behind the rate edit, not typed
        digita(t.tela().DBEdit20, "090");
        EXPECT_TRUE(t.vHabilitaCheck);
        EXPECT_TRUE(t.tela().DBEdit4->enabled());
        EXPECT_TRUE(t.tela().DBEdit43->enabled());
        EXPECT_NEAR(n("ICMS"), 18, 1e-9);   // an untaxed code keeps the transfer's rate as last typed
        // leaving a taxed code runs the unchecked observation box: its values go
        EXPECT_FALSE(t.tela().dbCheckImprimeObsLivros->enabled());
        // It was stored as 12, so the 0 comes from the code's exit and not from an item that was
        // empty to begin with.
        EXPECT_EQ(n("IMPRIME_OBS_ALIQUOTA_ICMS"), 0);
        EXPECT_TRUE(ui.messages().empty());
        // a taxed code after it leaves the box as it is while the flag holds
        campo("IMPRIME_OBS_LIVROS").setInteger(1);
        // Leaving this taxed code would otherwise run the observation box again; while
        // vHabilitaCheck holds, the 1 just written has to survive.
        digita(t.tela().DBEdit20, "000");
        EXPECT_TRUE(t.vHabilitaCheck);
        EXPECT_EQ(n("IMPRIME_OBS_LIVROS"), 1);
    });
}

TEST_F(ItemImpostos, ANewIpiOrPisCofinsCodeResetsItsReleasesAndRecomputesItsBase) {
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, "
         "CODIGO_TIPO_TRIBUTACAO) VALUES ('03', 'ENTRADA NAO TRIBUTADA', 'E', 2)");
    // All three releases start switched on and the PIS/COFINS code starts at '70', so both the IPI
    // and the PIS/COFINS part below have a release to lose and a code to change.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_IPI = 40, BASE_CALCULO_IPI = 1000, VALOR_IPI_NFE = 100, "
         "LIBERADO_VALOR_IPI_NFE = 1, LIBERADO_VALOR_PIS_NFE = 1, LIBERADO_VALOR_COFINS_NFE = 1, "
         "SITUACAO_TRIBUTARIA_PIS = '70', ALIQUOTA_PERCENTUAL_PIS = 0, ALIQUOTA_PERCENTUAL_COFINS = 0");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit38, "00");   // unchanged: the release stays
        EXPECT_TRUE(t.tela().chkLiberadoIPI->checked());
        EXPECT_NEAR(n("VALOR_IPI_NFE"), 100, 1e-9);
        // A different code drops the release, and as '03' is untaxed the rate and the stated value
        // fall to 0. The base becomes 1000 of goods plus the 40 in VALOR_IPI, 1040.
        digita(t.tela().DBEdit38, "03");
        EXPECT_FALSE(t.tela().chkLiberadoIPI->checked());
        EXPECT_EQ(n("IPI"), 0);
        EXPECT_EQ(n("VALOR_IPI_NFE"), 0);
        EXPECT_NEAR(n("BASE_CALCULO_IPI"), 1040, 1e-9);   // goods + the item's IPI
        // The change from '70' loads the default rates along with clearing both releases: 1000 x
        // 7.6 % = 76 for COFINS.
        digita(t.tela().DBEdit51, "50");
        EXPECT_FALSE(t.tela().chkLiberadoPIS->checked());
        EXPECT_FALSE(t.tela().chkLiberadoCOFINS->checked());
        EXPECT_NEAR(n("VALOR_COFINS_NFE"), 76, 1e-9);
    });
}

TEST_F(ItemImpostos, CodeExitsDescribeTheirCodes) {
    auto& j = janelaItem();
    // the item list's description columns
    itens->close();
    // The description columns are typed but empty, so the exits have fields to write the names
    // into and any text found there later was put there by them.
    itens->sql = {"SELECT I.*, M.DESCRICAO NOME_MATERIAL, A.DESCRICAO NOME_ALMOXARIFADO,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_NATUREZA_OPERACAO,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_SITUACAO_TRIBUTARIA,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_SITUACAO_IPI,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_SITUACAO_PIS_COFINS,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_BASE_CREDITO,",
                  "       CAST(NULL AS VARCHAR2(200)) DESCRICAO_TIPO_CREDITO",
                  "  FROM KALDO_MAT.ITEM_ENTRADA I",
                  "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                  "  LEFT JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO",
                  " WHERE I.SEQUENCIAL_NOTA_ENTRADA = 1 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA"};
    itens->open();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // Typing 1101 also brings its default base 1 and type 101, so their names, REVENDA and
        // BASICA, are expected below although neither code is typed.
        digita(t.tela().DBEdit18, "1101");
        digita(t.tela().DBEdit20, "040");
        digita(t.tela().DBEdit38, "00");
        digita(t.tela().DBEdit51, "70");
        EXPECT_EQ(s("DESCRICAO_NATUREZA_OPERACAO"), "COMPRA PARA COMERCIALIZACAO");
        EXPECT_EQ(t.DBText5->caption(), "COMPRA PARA COMERCIALIZACAO");
        EXPECT_EQ(s("DESCRICAO_BASE_CREDITO"), "REVENDA");
        EXPECT_EQ(s("DESCRICAO_TIPO_CREDITO"), "BASICA");
        EXPECT_EQ(s("DESCRICAO_SITUACAO_TRIBUTARIA"), "ISENTA");
        EXPECT_EQ(s("DESCRICAO_SITUACAO_IPI"), "ENTRADA TRIBUTADA");
        EXPECT_EQ(s("DESCRICAO_SITUACAO_PIS_COFINS"), "SEM CREDITO");
        // Emptying the code has to take the description with it, or the item would go on showing
        // ISENTA without a code.
        digita(t.tela().DBEdit20, "");
        EXPECT_EQ(s("DESCRICAO_SITUACAO_TRIBUTARIA"), "null");
        EXPECT_TRUE(ui.messages().empty());
        ui.answerWhen("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

TEST_F(ItemImpostos, IcmsBaseReleaseWaitsForTheBaseAndUncheckingRecomputesEverythingOnIt) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // A real click and not setChecked, because the focus moving to the base edit and the edit
        // becoming writable belong to the user's action.
        clica(t.tela().chkLiberadaBaseICMS);
        EXPECT_EQ(t.activeControl(), t.tela().DBEdit43);
        EXPECT_FALSE(t.tela().DBEdit43->readOnly());
        // a typed base is taken over on leaving the base edit
        digita(t.tela().DBEdit43, "800");
        EXPECT_NEAR(n("BASE_CALCULO_ICMS"), 800, 1e-9);
        EXPECT_NEAR(n("VALOR_ICMS_NFE"), 144, 1e-9);
        // unchecking by the user recomputes the ICMS and the PIS/COFINS, released or not
        t.tela().chkLiberadoICMS->setChecked(true);
        t.tela().chkLiberadoPIS->setChecked(true);
        campo("BASE_CALCULO_PIS").setFloat(500);
        campo("VALOR_PIS_NFE").setFloat(1);
        // The second click unticks the box. All of it comes back from the goods value of 1000:
        // ICMS 180, PIS base 1000 and PIS 16.5.
        clica(t.tela().chkLiberadaBaseICMS);
        EXPECT_FALSE(t.tela().chkLiberadoICMS->checked());
        EXPECT_NEAR(n("BASE_CALCULO_ICMS"), 1000, 1e-9);
        EXPECT_NEAR(n("VALOR_ICMS_NFE"), 180, 1e-9);
        EXPECT_NEAR(n("BASE_CALCULO_PIS"), 1000, 1e-9);
        EXPECT_NEAR(n("VALOR_PIS_NFE"), 16.5, 1e-9);
        EXPECT_TRUE(t.tela().DBEdit43->readOnly());
    });
}

// Opening an item without relief or book observations writes their zeros: the relief's rate,
// value and release, and the observation flags, empty before, are 0.
TEST_F(ItemImpostos, OpeningAnItemWithoutReliefOrObservationsWritesTheirZeros) {
    // Set to NULL explicitly, so that a zero found afterwards was written by opening the window.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET ALIQUOTA_DESONERACAO = NULL, VALOR_DESONERACAO = NULL, "
         "LIBERA_VALOR_DESONERACAO = NULL, IMPRIME_OBS_LIVROS = NULL, IMPRIME_OBS_ALIQUOTA_ICMS = NULL, "
         "IMPRIME_OBS_VALOR_ICMS = NULL, IMPRIME_OBS_BASE_CALCULO_ICMS = NULL, IMPRIME_OBS_ALIQUOTA_REDUCAO = NULL");
    // No step is taken inside the window: the checks look at what opening alone has written into
    // the item.
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo&) {
        for (const char* c : {"ALIQUOTA_DESONERACAO", "VALOR_DESONERACAO", "LIBERA_VALOR_DESONERACAO", "IMPRIME_OBS_LIVROS",
                              "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_VALOR_ICMS", "IMPRIME_OBS_BASE_CALCULO_ICMS",
                              "IMPRIME_OBS_ALIQUOTA_REDUCAO"}) {
            // Needed next to the comparison with 0, because n() reads null as 0 and would accept a
            // field that was never written.
            EXPECT_FALSE(campo(c).isNull()) << c;
            EXPECT_EQ(n(c), 0) << c;
        }
    });
}
