#pragma once
// The column heads a window's grids show in the Qt renderer that are a database column's
// name ("SEQUENCIAL_PEDIDO") instead of a caption, as "grid: head".
#include <QHeaderView>
#include <QTableView>

#include <string>
#include <vector>

#include "platform/qt/QtDriver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

inline std::vector<std::string> cabecalhosCrus(qt::QtDriver& qt, ui::Form& f) {
    std::vector<std::string> crus;
    for (ui::Component* c : f.components()) {
        auto* g = dynamic_cast<ui::Grid*>(c);
        QWidget* w = g ? qt.widgetOf(g) : nullptr;
        QTableView* t = w ? w->findChild<QTableView*>() : nullptr;
        if (!t) continue;
        const auto vis = g->view()->visibleColumns();
        for (int i = 0; i < t->model()->columnCount() && i < int(vis.size()); ++i) {
            const std::string titulo = t->model()->headerData(i, Qt::Horizontal).toString().toStdString();
            if (titulo == vis[size_t(i)]->fieldName && titulo.find('_') != std::string::npos)
                crus.push_back(g->name() + ": " + titulo);
        }
    }
    return crus;
}
