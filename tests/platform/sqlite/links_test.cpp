// What the drivers read of a statement's database links.
#include <gtest/gtest.h>

#include "platform/dialect/DatabaseLink.h"

namespace {

// Link names come back in upper case and without duplicates, whether they follow a table, a
// sequence or a package call. An @ inside a quoted text or a comment names no link.
TEST(PlantaMestreDialeto, StatementsTellWhichDatabasesTheyName) {
    struct Caso {
        const char* sql;
        std::set<std::string> links;
        // True when the statement also names an object without a link, even if only in a subquery.
        // DUAL, with or without SYS, doesn't count, nor does a function such as NVL.
        bool local;
    };
    const Caso casos[] = {
        {"SELECT * FROM KALDO_VEN.PEDIDO@MASTER P WHERE P.X = :x", {"MASTER"}, false},
        {"SELECT kaldo_ven.sq_x.nextval@master FROM DUAL", {"MASTER"}, false},
        {"BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER; END;", {"MASTER"}, false},
        {"SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ITEM_PEDIDO@UNIDADE2 I ON I.X = P.X", {"UNIDADE2"}, true},
        {"SELECT I.X FROM KALDO_VEN.ITEM_PEDIDO@MASTER I WHERE I.X IN (SELECT C.NUMERO FROM KALDO.CLAUSULA_IN C)",
         {"MASTER"}, true},
        {"SELECT 'a@MASTER' FROM SYS.DUAL -- x@FILIAL", {}, false},
        {"SELECT NVL(:a, 1) FROM DUAL", {}, false},
    };
    for (const Caso& c : casos) {
        auto u = dialect::linkUse(c.sql);
        EXPECT_EQ(u.links, c.links) << c.sql;
        EXPECT_EQ(u.local, c.local) << c.sql;
    }
    // Only the link itself is cut out; the literal, the comment and the case of the letters stay
    // as written.
    EXPECT_EQ(dialect::withoutLinks("UPDATE kaldo_ven.t@MASTER SET a = 'x@y' /* @z */ WHERE b = :c"),
              "UPDATE kaldo_ven.t SET a = 'x@y' /* @z */ WHERE b = :c");
    EXPECT_EQ(dialect::splitLink("KALDO.PKG.FN@master"), (std::pair<std::string, std::string>{"KALDO.PKG.FN", "MASTER"}));
}

// The statement is split in two: a select to run on the source and an insert to run on the target,
// joined by the :BRENVO_L binds that carry the columns read. Neither half keeps a link, as each
// runs in its own database.
TEST(PlantaMestreDialeto, AnInsertFromTheOtherDatabaseReadsThereAndWritesHere) {
    struct Caso {
        const char* sql;
        // An empty link means the session's own database.
        const char *para, *de, *select, *insert;
    };
    // The binds are numbered by selected column, not by position in the insert. In the first case
    // only l.peso is read, so it becomes :BRENVO_L1 although it is the third value; in the second,
    // three columns are read and only the sequence stays in the insert.
    const Caso casos[] = {
        // the receiving database's sequence and the session's own values go where the row is written
        {"INSERT INTO kaldo_ven.item_pedido_lote (id, item, peso, usuario) SELECT kaldo_ven.sq_lote.nextval, :destino, "
         "l.peso, USER FROM kaldo_ven.item_pedido_lote@MASTER l WHERE l.id = :id",
         "", "MASTER", "SELECT L.PESO FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID=:id",
         "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE(ID,ITEM,PESO,USUARIO) VALUES (KALDO_VEN.SQ_LOTE.NEXTVAL, :destino, "
         ":BRENVO_L1, USER)"},
        // the other way round the session's values are read with the rows
        {"INSERT INTO kaldo_ven.item_pedido_lote@MASTER (id, item, peso, usuario) SELECT kaldo_ven.sq_lote.nextval@MASTER, "
         ":destino, l.peso, USER FROM kaldo_ven.item_pedido_lote l WHERE l.id = :id",
         "MASTER", "", "SELECT :destino, L.PESO, USER FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID=:id",
         "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE(ID,ITEM,PESO,USUARIO) VALUES (KALDO_VEN.SQ_LOTE.NEXTVAL, :BRENVO_L1, "
         ":BRENVO_L2, :BRENVO_L3)"},
    };
    for (const Caso& c : casos) {
        auto s = dialect::shippedInsert(c.sql);
        // Asserted because the lines below dereference the result.
        ASSERT_TRUE(s) << c.sql;
        EXPECT_EQ(s->targetLink, c.para);
        EXPECT_EQ(s->sourceLink, c.de);
        EXPECT_EQ(s->select, c.select);
        EXPECT_EQ(s->insert, c.insert);
    }
    // both sides in the source, or one database only: not a copy between two
    EXPECT_FALSE(dialect::shippedInsert("INSERT INTO kaldo_ven.t@MASTER (a) SELECT l.a FROM kaldo_ven.t l JOIN "
                                        "kaldo_ven.u@MASTER u ON u.a = l.a"));
    EXPECT_FALSE(dialect::shippedInsert("INSERT INTO kaldo_ven.t (a) SELECT l.a FROM kaldo_ven.u l"));
    // With VALUES there are no rows to read, so a linked target alone doesn't make a copy.
    EXPECT_FALSE(dialect::shippedInsert("INSERT INTO kaldo_ven.t@MASTER (a) VALUES (:a)"));
}

} // namespace
