-- The freight dispatch offers the orders that still have tonnage to hand out; years of dispatched orders
-- must not slow its opening.
create index order_by_state on vx_car_sendplan_main (state);
