-- What the holder paid himself of each top-up, or was paid back of a withdrawal or a return, as the cashier
-- was told it; null on movements older than this column, and on those that tell no share. A return pays back
-- the sum of what its card's movements told.
alter table IC_INFO_DETAIL add column personal_amount decimal(2);
-- The clerk's press that booked the movement, kept with it for as long as the desk does not know whether
-- the press was stored: pressed again, it books nothing twice.
alter table IC_INFO_DETAIL add column press text;
create index card_movement_by_press on IC_INFO_DETAIL (press);
