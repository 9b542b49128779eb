// The purchase-invoice item window's frame: the auxiliary stock quantity and its look, the
// first focus by the purchase grid switch, what the show takes from the configuration and the
// invoice's situation, the replayed release boxes, the window-moved correction and the
// material situation; and the invoice window's box check over the same order items.
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/purchases/Detalhe.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

// Opens the purchase-invoice item window over an invoice built by the fixture and checks what it
// shows, locks, focuses and computes. Most tests set up rows once, change configuration, category
// or report rows for each case, then run their expectations inside the modal window through
// naJanela, which leaves without saving and tears the windows down. The stored item therefore
// survives from case to case, while the database settings and the two switch members keep their
// last value until a test sets them again. The last test uses the invoice window itself and checks
// whether posting an item with zero boxes is refused.
class ItemMoldura : public ItemEntrada {
protected:
    // Opens the stored item (or a new one) in the item window of an invoice window whose
    // auxiliary stock-quantity mode is `informar`, runs `passos` and leaves without saving.
    void naJanela(bool novo, const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos,
                  int informar = 0, const std::string& situacao = "A") {
        janelaItem(situacao);
        // The invoice window is only constructed, so its switches are assigned by hand here. They
        // must be in place before Abre, because the item window takes them from this object and
        // not from the category row.
        auto detalhe = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        detalhe->vInformarQtdeAuxMovEstoque = informar;
        detalhe->Estoque = estoqueJanela;
        detalhe->vRealizaApontamentoRetornoNotaRemessa = remessaJanela;
        // The handler is registered before Abre because the expectations run while the window is
        // modal. It ends by closing the window itself; the prepared answer No to "Dados alterados"
        // drops whatever the steps typed.
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        JanelaItemNotaEntrada(*detalhe, b->Q_ConfigKaldo).Abre(*itens, novo);
        // The invoice window was built on *b, so it goes first and b last; releasing b earlier
        // would leave the others holding a dead reference.
        detalhe.reset();
        w.reset();
        b.reset();
        // Only the invoice header is deleted. The item row stays, which is why a value such as
        // QUANTIDADE_CAIXA = 4, written once before a case loop, is still there in later cases.
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
    // An occurrence report of invoice 1 on order 500 with one item shipped as `modo`.
    void boletim(const char* modo, const char* operacao = "I") {
        // Both tables are emptied before the early return, so an empty `modo` means no report at
        // all and nothing is left over from the previous case.
        exec("DELETE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV");
        exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
        if (!*modo) return;
        exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
             "SEQUENCIAL_NOTA_ENTRADA) VALUES (10, 500, :o, 1)",
             binds({{"o", Value(operacao)}}));
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, MODO_EMBARQUE) "
             "VALUES (1, 500, :m)",
             binds({{"m", Value(modo)}}));
    }
    // the invoice window's stock and remittance switches, as its show reads the fixture's category
    int estoqueJanela = 1, remessaJanela = 0;
};

} // namespace

TEST_F(ItemMoldura, StockQuantityIsDerivedUnlessTheAuxiliaryModeFindsNoReaderShippedOrderItem) {
    struct Caso {
        const char* nome;
        int informar;
        const char* modo;       // shipping mode of the report's order item, "" without a report
        const char* operacao;
        // True when the window computes the stock quantity and locks its edit, false when the user
        // types it.
        bool derivada;
    } casos[] = {
        {"mode off", 0, "", "I", true},
        {"reader-shipped order item", 1, "L", "I", true},
        {"manual order item only", 1, "B", "I", false},
        {"no occurrence report", 1, "", "I", false},
        {"reader item of a report left out", 1, "L", "R", false},
    };
    itemGravado(10, 100);
    // A stored box count other than zero makes the clearing visible: the derived cases still read
    // 4, the typed ones read null and an old count of 0.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_CAIXA = 4");
    // The category uses boxes in all the cases, so a hidden box edit can only come from the
    // auxiliary mode.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        boletim(c.modo, c.operacao);
        naJanela(false, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // This w is the item window's form and hides the fixture's w inside the lambda.
            auto& w = t.tela();
            ui::DbEdit* q = w.DBTxtQdtEstoque;
            EXPECT_EQ(t.vCalculaQtdeEstoque, c.derivada);
            EXPECT_EQ(q->readOnly(), c.derivada);
            EXPECT_EQ(q->tabStop(), !c.derivada);
            EXPECT_EQ(q->border, !c.derivada);
            EXPECT_EQ(q->color(), c.derivada ? ui::clBtnFace : ui::clWindow);
            EXPECT_EQ(q->font().color, c.derivada ? ui::clNavy : ui::clWindowText);
            EXPECT_EQ(q->font().bold(), c.derivada);
            // The borderless read-only edit lines up with the unit description, while the bordered
            // one sits 4 pixels higher.
            EXPECT_EQ(q->top(), t.DBTxtDescUnidadeEntrada->top() - (c.derivada ? 0 : 4));
            // a typed stock quantity takes no boxes
            EXPECT_EQ(w.DBEdit19->visible(), c.derivada);
            EXPECT_EQ(w.Label23->visible(), c.derivada);
            EXPECT_EQ(campo("QUANTIDADE_CAIXA").isNull(), !c.derivada);
            EXPECT_DOUBLE_EQ(t.qtde_caixas_Old, c.derivada ? 4 : 0);
            // a new purchase quantity converts into the stock unit only when derived
            digita(w.DBEdit13, "20");
            EXPECT_DOUBLE_EQ(campo("QUANTIDADE_UND").asFloat(), c.derivada ? 20 : 10);
        }, c.informar);
    }
}

// Each case gives the category the opposite of the window's switches, so reading the wrong source
// would fail both cases.
TEST_F(ItemMoldura, QuantitiesAndTheRemittancePanelFollowTheInvoiceWindowsSwitchesNotTheStoredCategory) {
    struct Caso {
        const char* nome;
        int estoque, remessa;   // the invoice window's switches
        int categoria;          // ESTOQUE and REALIZAR_APONTAMENTO_RET_REM stored since
        bool travada, painel;
    } casos[] = {
        {"window without stock or remittances, category with both", 0, 0, 1, true, false},
        {"window with stock and remittances, category without", 1, 1, 0, false, true},
    };
    itemGravado(10, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The single parameter :c fills both columns.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ESTOQUE = :c, REALIZAR_APONTAMENTO_RET_REM = :c",
             binds({{"c", Value(c.categoria)}}));
        // These members are read when naJanela builds the invoice window, so they are set before
        // the call.
        estoqueJanela = c.estoque;
        remessaJanela = c.remessa;
        naJanela(false, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& w = t.tela();
            EXPECT_EQ(w.DBEdit13->enabled(), !c.travada);
            EXPECT_EQ(w.DBEdit3->enabled(), !c.travada);
            // Without stock the window zeroes quantity and price in the open record only. The
            // second case finds 10 and 100 again, because the first one left without saving.
            EXPECT_DOUBLE_EQ(campo("QUANTIDADE_CONVERSAO").asFloat(), c.travada ? 0 : 10);
            EXPECT_DOUBLE_EQ(campo("VALOR_UNITARIO_ITEM").asFloat(), c.travada ? 0 : 100);
            EXPECT_EQ(w.pnlNotaSaida->visible(), c.painel);
            // The manufacturer panel must touch the right edge of its visible neighbour: the
            // remittance panel when shown, otherwise the product code panel, so that no gap
            // remains.
            ui::Panel* antes = c.painel ? w.pnlNotaSaida : w.pnlCodigoProduto;
            EXPECT_EQ(w.pnlFabricante->left(), antes->left() + antes->width());
        });
    }
}

// Focus goes to the material edit when it is enabled and to DBEdit13 otherwise. Distribution lines
// lock the edit but leave its lookup button usable; the purchase grid locks both, though only for
// a stored item.
TEST_F(ItemMoldura, MaterialEditAndFirstFocusFollowThePurchaseGridAndTheDistribution) {
    struct Caso {
        const char* nome;
        int grade;
        bool distribuicao, novo;
        bool material, busca;   // material edit and its lookup button enabled
        const char* foco;
    } casos[] = {
        {"stored item", 0, false, false, true, true, "DBEdit1"},
        {"stored item with distribution lines", 0, true, false, false, true, "DBEdit13"},
        {"new item", 0, false, true, true, true, "DBEdit1"},
        {"purchase grid, stored item", 1, false, false, false, false, "DBEdit13"},
        {"purchase grid, new item", 1, false, true, true, true, "DBEdit1"},
    };
    itemGravado(10, 100);
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (3101, 'CONTA', 1)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO.CONFIG_KALDO SET COMPRA_GRADE = :g", binds({{"g", Value(c.grade)}}));
        // Clearing first keeps the distribution row of the second case from locking the material
        // in the cases after it.
        exec("DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        // The row matches the stored item's invoice, material and almoxarifado, and its value of
        // 1000 is the item's 10 units at 100.
        if (c.distribuicao)
            exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                 "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR) VALUES (1, 1, 7, 3, 3101, 1000)");
        naJanela(c.novo, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& w = t.tela();
            EXPECT_EQ(w.DBEdit1->enabled(), c.material);
            EXPECT_EQ(w.b_fornecedor->enabled(), c.busca);
            // The assertion must stop the case here, since the next line dereferences the control.
            ASSERT_NE(t.activeControl(), nullptr);
            EXPECT_EQ(t.activeControl()->name(), c.foco);
        });
    }
}

// Two independent inputs are crossed: the unified-chart switch decides the panel and the column
// caption, and the situation decides the menu items, which are enabled only for A. The pair O with
// 1 shows that a locked invoice still gets the unified chart.
TEST_F(ItemMoldura, ShowTakesTheChartOfAccountsAndTheLocksOfTheInvoicesSituation) {
    struct Caso {
        const char* situacao;
        int unificado;
        bool tabela, menu;
        const char* coluna;
    } casos[] = {
        {"A", 1, true, true, "Conta Contábil"},
        {"A", 0, false, true, "Empenho"},
        {"F", 0, false, false, "Empenho"},
        {"O", 1, true, false, "Conta Contábil"},
    };
    itemGravado(10, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + std::to_string(c.unificado));
        exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = :u", binds({{"u", Value(c.unificado)}}));
        naJanela(
            false,
            [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                auto& w = t.tela();
                EXPECT_EQ(t.plano_contas_unificado, c.unificado);
                EXPECT_EQ(t.Panel5->visible(), c.tabela);
                EXPECT_EQ(w.Edit2->parent(), t.Panel5);   // the table's edit sits in the panel
                // The column is looked up by its field name, which stays CODIGO_EMPENHO under both
                // captions.
                EXPECT_EQ(w.cxGridDistribuicao->view()->columnByFieldName("CODIGO_EMPENHO")->caption(), c.coluna);
                EXPECT_EQ(w.cxGrid1->popupMenu(), t.PopupMenuLocalizacao);
                EXPECT_EQ(t.MenuItem1->enabled, c.menu);
                EXPECT_EQ(t.MenuItem2->enabled, c.menu);
                EXPECT_TRUE(t.validaBaseCiap);
                EXPECT_FALSE(t.Novo);
            },
            0, c.situacao);
    }
}

TEST_F(ItemMoldura, AStoredServiceItemTakesItsDetailsWithoutDirectApplication) {
    itemGravado(10, 100);
    // S runs before M, so the second pass also shows that the details edit is disabled again for a
    // material that is not a service.
    for (const char* tipo : {"S", "M"}) {
        SCOPED_TRACE(tipo);
        exec("UPDATE KALDO_MAT.MATERIAL SET TIPO_MATERIAL = :t WHERE CODIGO_MATERIAL = 7", binds({{"t", Value(tipo)}}));
        naJanela(false, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            EXPECT_EQ(t.tela().DBMemo1->enabled(), std::string(tipo) == "S");
            // opening a stored item does not lock its direct-application box
            EXPECT_TRUE(t.tela().cbTipoAplicacao->enabled());
        });
    }
}

// The group shows for header country 55, or for company country 5860 even when the header has
// none. A null header country alone hides it.
TEST_F(ItemMoldura, TaxGroupOnlyForBrazilOrAParaguayanCompany) {
    struct Caso {
        const char* nome;
        Value pais;   // the header's country code
        int paisEmpresa;
        bool grupo;
    } casos[] = {
        {"Brazil", Value(55), 0, true},
        {"another country", Value(1058), 0, false},
        {"no country", Value(), 0, false},
        {"no country, Paraguayan company", Value(), 5860, true},
    };
    itemGravado(10, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = :p", binds({{"p", Value(c.paisEmpresa)}}));
        // The sequence of naJanela is written out here because the header's country has to be
        // changed after the invoice is loaded and before the item window opens.
        janelaItem();
        auto detalhe = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        // Reopening the query makes it read the company country just written to the table.
        b->Q_ConfigKaldo->close();
        b->Q_ConfigKaldo->open();
        // The country is set in an open edit and not posted, so the item window sees it only
        // through the shared query; the cancel after Abre discards it.
        b->Q_Nota_Entrada->edit();
        b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setValue(c.pais);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            EXPECT_EQ(t.tela().GroupBox1->visible(), c.grupo);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        JanelaItemNotaEntrada(*detalhe, b->Q_ConfigKaldo).Abre(*itens, false);
        b->Q_Nota_Entrada->cancel();
        detalhe.reset();
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

TEST_F(ItemMoldura, OpeningReplaysTheReleaseBoxes) {
    struct Caso {
        const char* nome;
        double base;
        bool liberado;   // the ISS release stays, its value editable
    } casos[] = {{"ISS release without a base is dropped", 0, false}, {"ISS release with its base stays", 50, true}};
    itemGravado(10, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The second case is consistent: 50 at 5 percent gives the stored 2.5. The first stores
        // the same value and release flag over a base of 0, and opening must clear the box and
        // lock the value.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET LIBERADO_VALOR_ISS = 1, BASE_CALCULO_ISS = :b, ALIQUOTA_ISS = 5, "
             "VALOR_ISS = 2.5",
             binds({{"b", Value(c.base)}}));
        naJanela(false, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& w = t.tela();
            EXPECT_EQ(w.chkLiberadoISS->checked(), c.liberado);
            EXPECT_EQ(w.DBEdit60->readOnly(), !c.liberado);
        });
    }
}

TEST_F(ItemMoldura, MovedWindowIsPulledBackOntoTheScreenAndTheMaterialSituationIsRead) {
    itemGravado();
    naJanela(false, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui::Driver::ScreenSize tela = ui::driver().screenSize();
        t.setHeight(500);   // the headless screen is lower than the window with its tax group
        struct Caso {
            int left, top, esperaLeft, esperaTop;
        } casos[] = {
            {-40, -5, 0, 0},
            {tela.width, tela.height, tela.width - t.width(), tela.height - t.height()},   // no bottom margin
            {10, 20, 10, 20},
        };
        for (const Caso& c : casos) {
            // The bounds are set first and the move handler is then called directly, so the check
            // does not depend on setBounds raising the event. Past the right and bottom edges the
            // window ends flush with the screen, and a position already inside, such as 10 and 20,
            // is left alone.
            t.setBounds(c.left, c.top, t.width(), t.height());
            ASSERT_TRUE(t.onMove);
            t.onMove();
            EXPECT_EQ(t.left(), c.esperaLeft);
            EXPECT_EQ(t.top(), c.esperaTop);
        }
        // Materials 8 and 7 give different situations, and code 99 gives an empty string.
        EXPECT_EQ(t.RetornaSituacaoMaterial("8"), "B");
        EXPECT_EQ(t.RetornaSituacaoMaterial("7"), "D");
        EXPECT_EQ(t.RetornaSituacaoMaterial("99"), "");
    });
}

namespace {

// Adds nothing to Detalhe; it gives the box check its own suite name on the invoice window's
// fixture, separate from the item window's.
class CaixasBoletim : public Detalhe {};

} // namespace

// Zero boxes are refused when the mode is off or the order was shipped as L. They pass only with
// the mode on and an order shipped otherwise, as with METODO_M and B.
TEST_F(CaixasBoletim, AuxiliaryModeAsksForBoxesOnlyWhenTheReportsOrderWasShippedByTheReader) {
    struct Caso {
        const char* nome;
        const char* metodo;   // billing method
        const char* modo;     // shipping mode of the report's order item
        bool recusa;
    } casos[] = {
        {"reader-shipped", "METODO_M", "L", true},
        {"manual only", "METODO_M", "B", false},
        {"mode off outside the billing method M", "METODO_J", "B", true},
    };
    notaComItem("A");
    // The category has both switches on throughout, so the outcomes differ only by billing method
    // and shipping mode.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1, INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1, "
         "ESTOQUE = 0, REALIZAR_APONTAMENTO_RET_REM = 0");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
         "SEQUENCIAL_NOTA_ENTRADA) VALUES (10, 500, 'I', 1)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The windows are dropped before the settings change so that abre builds them anew and
        // reads the case's billing method; w goes before b.
        w.reset();
        b.reset();
        exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = :m", binds({{"m", Value(c.metodo)}}));
        exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, MODO_EMBARQUE) "
             "VALUES (1, 500, :m)",
             binds({{"m", Value(c.modo)}}));
        abre();
        // The category's flag is 1 in all the cases, yet the window takes it only under METODO_M.
        EXPECT_EQ(w->vInformarQtdeAuxMovEstoque, std::string(c.metodo) == "METODO_M" ? 1 : 0);
        b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(1058);
        data::Query& q = *tela().Q_Item_Entrada;
        q.first();
        q.edit();
        // Earlier messages are cleared so that lastMessage reflects this post alone, which the
        // null check in the accepted case relies on.
        ui.clearRecords();
        q.fieldByName("QUANTIDADE_CAIXA").setFloat(0);
        if (c.recusa) {
            // The refusal shows its message and then throws Abort, so both are checked.
            EXPECT_THROW(q.post(), rtl::Abort);
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_EQ(ui.lastMessage()->text, "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!");
            // A refused post leaves the row in edit, so the change is cancelled before the next
            // case drops the windows.
            q.cancel();
        } else {
            EXPECT_NO_THROW(q.post());
            EXPECT_EQ(ui.lastMessage(), nullptr);
        }
    }
}
