#pragma once
// Real mouse clicks and keys on a grid that the Qt renderer shows offscreen.
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/qt/QtDriver.h"
#include "platform/ui/Grid.h"

struct GradeQt {
    qt::QtDriver& qt;

    QTableView* tabela(ui::Grid* g) const { return qt.widgetOf(g)->findChild<QTableView*>(); }
    // The visual column of a field.
    int coluna(ui::Grid* g, const char* campo) const {
        const auto vis = g->view()->visibleColumns();
        for (int i = 0; i < int(vis.size()); ++i)
            if (vis[size_t(i)]->fieldName == campo) return i;
        return -1;
    }
    // The row shown with that text in that field's column.
    int linha(ui::Grid* g, const char* campo, const QString& valor) const {
        QTableView* t = tabela(g);
        for (int i = 0; i < t->model()->rowCount(); ++i)
            if (t->model()->index(i, coluna(g, campo)).data().toString() == valor) return i;
        return -1;
    }
    // A click on the cell, or on its button.
    void clica(ui::Grid* g, int l, const char* campo, bool noBotao = false) {
        QTableView* t = tabela(g);
        QModelIndex i = t->model()->index(l, coluna(g, campo));
        t->scrollTo(i);
        QRect r = t->visualRect(i);
        QPoint p = noBotao ? QPoint(r.right() - 6, r.center().y()) : QPoint(r.left() + 8, r.center().y());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        qt.sync();
    }
    // Keys typed into the focused cell (the first opens its editor, the rest go to it), then Enter.
    void digita(ui::Grid* g, const QString& texto) {
        QTableView* t = tabela(g);
        auto alvo = [t]() -> QWidget* {
            for (QLineEdit* e : t->findChildren<QLineEdit*>())
                if (e->isVisible()) return e;
            return t;
        };
        for (QChar ch : texto) QTest::keyClick(alvo(), ch.toLatin1());
        QTest::keyClick(alvo(), Qt::Key_Return);
        qt.sync();
    }
};
