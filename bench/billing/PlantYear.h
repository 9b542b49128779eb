#pragma once
// A year of a large meat-packing plant on the stand-in: at scale 1, 10,000 load lists of
// two companies with 200,000 orders, 600,000 order items and 190,000 invoices for 5,000
// clients, dated through 2023. Scale s multiplies the year's traffic (not the years).
#include <string>

#include "platform/data/Connection.h"
#include "platform/rtl/DateTime.h"

namespace bench {

struct PlantYear {
    int loadLists = 0, orders = 0, items = 0, invoices = 0, clients = 0;
};

// The period the rows are dated in and the database clock of the runs ("Hoje" = its last day).
rtl::DateTime yearStart();
rtl::DateTime yearEnd();
rtl::DateTime serverClock();

// Writes the rows into an installed stand-in (schemas and packages already there).
PlantYear generatePlantYear(data::Connection& c, double scale);

// What the order list joins beyond the billing road's rows (the price table, payment
// condition and entities of the orders), and its user VENDAS, who sees every region and
// (having no company listed) every company.
void completeOrders(data::Connection& c);

} // namespace bench
