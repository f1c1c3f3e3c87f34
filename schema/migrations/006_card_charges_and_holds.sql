-- What the audit of a trip (yw_code) took from each card, so that its reversal can give just that back.
-- kind is 油卡 or 路卡. card_xh is the card's row, whatever its number becomes, or null if no card was charged.
create table vx_car_card_charge (
    xh identity,
    yw_code text not null,
    kind text not null,
    card_xh integer,
    price decimal(2) not null
);
create index card_charge_by_trip on vx_car_card_charge (yw_code);

-- Before a party is renamed or deleted, whatever is still open under its name has to be found.
create index order_by_customer on vx_car_sendplan_main (chartered_company);
create index trip_by_unit on vx_car_Vehicle_management (unit);
create index fuel_by_station on vx_car_gas_register (gas_station);
create index gas_payable_by_company on vx_gas_payable_main (company);
create index partssale_payable_by_company on vx_partssale_payable_main (company);
create index repair_payable_by_company on vx_repair_payable_main (company);
