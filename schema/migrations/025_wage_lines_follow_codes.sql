-- A settlement's line says by its code whom it paid, and a driver's new code now follows to his lines. Before,
-- it followed only to the months' parts that the settlement recorded: such a line takes the code from its own
-- parts, where they name the driver by one code and the settlement pays that name once.
update vx_wages_settlement_detail set code = (
    select min(p.code) from vx_wages_settlement_month p
    where p.yw_code = vx_wages_settlement_detail.yw_code and p.driver = vx_wages_settlement_detail.driver)
where (select count(distinct p.code) from vx_wages_settlement_month p
       where p.yw_code = vx_wages_settlement_detail.yw_code and p.driver = vx_wages_settlement_detail.driver) = 1
  and (select count(*) from vx_wages_settlement_detail l
       where l.yw_code = vx_wages_settlement_detail.yw_code and l.driver = vx_wages_settlement_detail.driver) = 1
  and coalesce(code, '') <> (select min(p.code) from vx_wages_settlement_month p
       where p.yw_code = vx_wages_settlement_detail.yw_code and p.driver = vx_wages_settlement_detail.driver);
