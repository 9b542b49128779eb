#pragma once
// A year of a large meat-packing plant on the stand-in: at scale 1, 10,000 load lists of
// two companies with 200,000 orders, 600,000 order items and 190,000 invoices for 5,000
// clients, dated through 2023. Scale s multiplies the year's traffic (not the years).
#include <string>
#include <vector>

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

// Writes the rows into an installed stand-in (schemas and packages already there), and moves
// the sequences past the keys the rows took.
PlantYear generatePlantYear(data::Connection& c, double scale);

// `lists` more load lists of `company` of the day `day`, ready to bill, each with 20 approved
// orders of three items, as the year's lists are; their keys, in order.
std::vector<long long> addListsToBill(data::Connection& c, int company, int lists, rtl::DateTime day);

// What the order list joins beyond the billing road's rows (entities, a price table, a payment
// condition), and a user (VENDAS) who sees every order.
void completeOrderList(data::Connection& c);

} // namespace bench
