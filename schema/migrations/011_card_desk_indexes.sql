-- The desks list the live cards among all that were ever issued, and the reminder finds holders by age.

create index live_card_by_status on IC_INFO_MAIN (CardStatus);
create index holder_by_birthday on BA_user (birthday);
