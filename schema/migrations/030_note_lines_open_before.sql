-- A note's line keeps its bill's open amount as it stood before the note, beside what had been paid and
-- discounted by then, so that its figures add up as the bill's did: amount = paid + discounted + open. The
-- notes without discounts stored instead what would remain after them. Such a line is told by its note and its
-- figures: the notes with discounts are numbered by their ledger's prefix and twelve digits of the moment, and
-- always kept the bill as it stood, even a bill that did not add up; a line of the others that pays something
-- and does not add up kept what remained. Every other line already adds up, or pays nothing, in which case both
-- mean the same amount.
update vx_finance_receivable_detail set 未收金额 = round(未收金额 + 本次金额, 2)
where 本次金额 <> 0 and yw_code not like 'YS____________'
  and round(应收金额 - coalesce(已收金额, 0) - coalesce(已优惠总金额, 0), 2) <> 未收金额;
update vx_gas_payable_detail set 未付金额 = round(未付金额 + 付款金额, 2)
where 付款金额 <> 0 and yw_code not like 'JY____________'
  and round(应付金额 - coalesce(已结金额, 0) - coalesce(已优惠金额总, 0), 2) <> 未付金额;
update vx_partssale_payable_detail set 未付金额 = round(未付金额 + 付款金额, 2)
where 付款金额 <> 0 and yw_code not like 'PJ____________'
  and round(应付金额 - coalesce(已结金额, 0) - coalesce(已优惠总金额, 0), 2) <> 未付金额;
update vx_repair_payable_detail set 未付金额 = round(未付金额 + 付款金额, 2)
where 付款金额 <> 0 and yw_code not like 'WX____________'
  and round(应付金额 - coalesce(已结金额, 0) - coalesce(已优惠总金额, 0), 2) <> 未付金额;
