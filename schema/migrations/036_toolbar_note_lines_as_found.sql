-- The freight payable note in the shape of a fee document, numbered GYF, wrote over its lines at its audit what
-- the audit had left of each bill: paid and discounted with this note, and what remained open after it. Every
-- note now keeps the bill as it found it, beside what it took, and shows and prints that. No note takes more than
-- the open amount it found, so an audited GYF line whose payment and discount go past its open amount kept what
-- remained, and takes back the bill as found. One that took less than what remained after it cannot be told from
-- a line that the other freight window audited, and stays as it is.
update vx_finance_payable_detail set
    已结金额 = round(coalesce(已结金额, 0) - coalesce(付款金额, 0), 2),
    已优惠总金额 = round(coalesce(已优惠总金额, 0) - coalesce(本次优惠金额, 0), 2),
    未付金额 = round(未付金额 + coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2)
where yw_code in (select yw_code from vx_finance_payable_main where yw_code like 'GYF%' and checkstates = 'Y')
  and ((round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2) > 0
        and 未付金额 < round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2))
    or (round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2) < 0
        and 未付金额 > round(coalesce(付款金额, 0) + coalesce(本次优惠金额, 0), 2)));
