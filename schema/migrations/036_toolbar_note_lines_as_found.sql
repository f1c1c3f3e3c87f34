-- The freight payable note in the shape of a fee document, numbered GYF, wrote over its lines at its audit what
-- the audit had left of each bill: paid and discounted with this note, and what remained open after it. Every
-- note now keeps the bill as it found it, beside what it took, and shows and prints that. An audited GYF line
-- that did so takes back the bill as found, where its figures tell it: no note takes more than the open amount
-- that it found, and no later note gives back what an earlier one paid, so a line whose payment and discount go
-- past its open amount, or whose paid and open amounts are still the bill's own, kept what remained. A line that
-- took less than what remained, of a bill that later notes have settled further, cannot be told from one that
-- the other freight window audited, and stays as it is.
update vx_finance_payable_detail set
    已结金额 = round(coalesce(已结金额, 0) - coalesce(付款金额, 0), 2),
    已优惠总金额 = round(coalesce(已优惠总金额, 0) - coalesce(本次优惠金额, 0), 2),
    未付金额 = round(未付金额 + coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2)
where yw_code in (select yw_code from vx_finance_payable_main where yw_code like 'GYF%' and checkstates = 'Y')
  and round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2) <> 0
  and ((round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2) > 0
        and 未付金额 < round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2))
    or (round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2) < 0
        and 未付金额 > round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2))
    or exists (select 1 from vx_ysgl_payable_main b where b.yw_code = vx_finance_payable_detail.po_no
               and round(coalesce(b.已付金额, 0), 2) = round(coalesce(vx_finance_payable_detail.已结金额, 0), 2)
               and round(b.未付金额, 2) = round(vx_finance_payable_detail.未付金额, 2)));
