-- The balance that a card took over from its holder's lost or stopped card, and what the holder had paid
-- himself of it, as the old card's movements told it; null on cards made before these columns. A return of
-- the new card pays that back as the old card would have.
alter table IC_INFO_MAIN add column carried_amount decimal(2);
alter table IC_INFO_MAIN add column carried_personal decimal(2);
