-- Three weeks of the canteen. Only what happened is written down here; balances and states are worked out from
-- it, so that cards, ledger, log and tills agree. Something of every kind happens today. 陈静 keeps the cards:
-- each event's card row, log row and ledger rows name her, as the program names the clerk who did it.

-- A driver holds a card under the driver's code.
insert into BA_user (userid, username, deptid, userkindid, birthday, joindate, regdate, opename)
    select code, driver, case department when '第一车队' then '04' else '05' end, '02', birthday, ly_date,
        {-40 09:00}, '林晓梅'
    from ba_car_driver_info where quit = 'N' order by code;
insert into BA_user (userid, username, deptid, userkindid, birthday, joindate, regdate, opename, status) values
    ('000101', '林晓梅', '01', '01', {-13900}, {-3100}, {-40 09:00}, '林晓梅', '1'),
    ('000102', '周建国', '03', '01', {-18200}, {-5200}, {-40 09:00}, '林晓梅', '1'),
    ('000103', '陈静', '02', '01', {-10800}, {-600}, {-40 09:00}, '林晓梅', '1'),
    ('000104', '王海燕', '02', '01', {-15100}, {-4300}, {-40 09:00}, '林晓梅', '1'),
    ('000105', '赵德明', '01', '03', {-22800}, {-900}, {-40 09:00}, '林晓梅', '1'),
    ('000106', '孙丽', '03', '01', {-11900}, {-1700}, {-40 09:00}, '林晓梅', '1'),
    ('000107', '高志远', '04', '01', {-14600}, {-2800}, {-40 09:00}, '林晓梅', '1'),
    ('000108', '何小军', '05', '03', {-9400}, {-210}, {-40 09:00}, '林晓梅', '1'),
    ('000109', '吴芳', '01', '03', {-16400}, {-380}, {-40 09:00}, '林晓梅', '2'),
    ('000110', '郑凯', '04', '03', {-8700}, {-120}, {-40 09:00}, '林晓梅', '2'),
    ('000111', '钱伟', '05', '03', {-12300}, {-150}, {-40 09:00}, '林晓梅', '2'),
    ('000112', '冯雪', '03', '01', {-8900}, {0}, {0 08:45}, '林晓梅', '1'),
    ('000113', '朱琳', '02', '01', {-12700}, {-2000}, {-40 09:00}, '林晓梅', '1');

-- What happened: to which card, when, and for how much. An amount left out is worked out below.
create temporary table story (cardno text, happened timestamp, what text, amount numeric);
insert into story select '8600' || userid, {-20 10:00}, '发卡', null from BA_user where userid not in ('000103', '000112');
insert into story select cardno, happened, '预充值', 100 from story;
insert into story select cardno, {-15 14:30}, '充值', 200 from story where what = '发卡';
insert into story select cardno, {-7 14:30}, '总额充值', null from story where what = '发卡' and cardno <> '8600000110';
insert into story values
    ('8600000102', {-9 09:00}, '挂失', null), ('8600000102', {-9 10:30}, '解锁挂失', null),
    ('8600000110', {-8 15:20}, '退卡', null),
    ('8600000106', {-6 16:05}, '挂失', null), ('8601000106', {-5 09:15}, '补卡', null), ('8601000106', {-5 09:15}, '老卡转入值', null),
    ('8600000111', {-4 10:10}, '无卡注销', null),
    ('8600000003', {-3 15:40}, '取款', 50),
    ('8600000113', {-2 13:25}, '挂失', null),
    ('8600000002', {-1 10:20}, '充值', 100),
    ('8600000107', {0 08:35}, '挂失', null), ('8601000107', {0 08:40}, '补卡', null),
    ('8600000112', {0 08:50}, '发卡', null), ('8600000112', {0 08:52}, '充值', 200),
    ('8600000001', {0 09:05}, '充值', 100), ('8600000005', {0 09:12}, '充值', 150), ('8600000104', {0 09:20}, '充值', 50),
    ('8600000004', {0 09:30}, '取款', 60), ('8600000102', {0 09:42}, '取款', 35.50),
    ('8600000108', {0 09:55}, '停用', null),
    ('8600000109', {0 10:15}, '退卡', null);
insert into story select cardno, happened, '退押金', 20 from story where what = '退卡';
insert into story select cardno, happened, '退余额', null from story where what = '退卡';

insert into IC_INFO_MAIN (cardno, CardMakeDate, userid, username, deptid, deptname, Userkindid, Userkindname,
        cost, deposit, limitedtimes, createuser, createdate, note, cardkind, price, pay_user, pay_depart)
    select s.cardno, s.happened, u.userid, u.username, u.deptid, d.deptname, u.userkindid, k.userkindname,
        20, 20, 1, '陈静', s.happened, '', s.what, 0, k.pay_user, k.pay_depart
    from story s join BA_user u on u.userid = substr(s.cardno, 5)
        join BA_depart d on d.deptid = u.deptid join BA_userkind k on k.userkindid = u.userkindid
    where s.what in ('发卡', '补卡') order by s.happened, s.cardno;

create temporary view card_story as
    select c.*, s.happened, s.what, s.amount as moved from story s join IC_INFO_MAIN c on c.cardno = s.cardno;

update IC_INFO_MAIN as c set
    lockdate = (select happened from story s where s.cardno = c.cardno and what = '挂失'),
    unlockdate = (select happened from story s where s.cardno = c.cardno and what = '解锁挂失'),
    stopdate = (select happened from story s where s.cardno = c.cardno and what = '停用'),
    backdate = (select happened from story s where s.cardno = c.cardno and what = '退卡');
update IC_INFO_MAIN set CardStatus =
    case when stopdate is not null then '2' when lockdate is not null and unlockdate is null then '3' else '1' end;
update IC_INFO_MAIN set CardStatus = '0', backstatus = '退卡', deposit = 0 where backdate is not null;
update IC_INFO_MAIN set CardStatus = '0', note = '新卡代替'
    where id not in (select max(id) from IC_INFO_MAIN group by userid);

insert into IC_OperLog (CardNo, CardMakeDate, UserId, UserName, DeptID, DeptName, OperStatus, OperName, OperDate, note)
    select cardno, CardMakeDate, userid, username, deptid, deptname,
        case what when '无卡注销' then '注销卡' else what end, '陈静', happened, what
    from card_story where what in ('发卡', '补卡', '挂失', '解锁挂失', '停用', '退卡', '无卡注销') order by happened, id;
update IC_INFO_MAIN set CardStatus = '0', cardkind = '无卡注销'
    where cardno in (select cardno from story where what = '无卡注销');
update BA_user as u set CardStatus = (select max(CardStatus) from IC_INFO_MAIN c where c.userid = u.userid);

insert into IC_INFO_DETAIL (CardNo, CardMakeDate, UserID, UserName, DeptID, DeptName, Userkindid, Userkindname,
        Type, TradeDate, amount, acount, acount_now, OperUser, OperDate, Note, price, pay_user, pay_depart)
    select cardno, CardMakeDate, userid, username, deptid, deptname, Userkindid, Userkindname,
        kinds.column2, happened, moved, 0, 0, '陈静', happened, what, price, pay_user, pay_depart
    from card_story join (values ('预充值', '1'), ('充值', '1'), ('总额充值', '2'), ('老卡转入值', '3'), ('取款', '-1'),
        ('无卡注销', '-1'), ('退押金', '-2'), ('退余额', '-3')) kinds on kinds.column1 = what
    order by happened, id, what;

-- When people came to eat on each of the last days.
create temporary table sittings (n integer, early timestamp, breakfast timestamp, lunch timestamp,
    late_lunch timestamp, supper timestamp, night timestamp);
insert into sittings values
    (0, {-14 06:42}, {-14 07:24}, {-14 11:16}, {-14 12:26}, {-14 17:45}, {-14 21:39}),
    (1, {-13 06:37}, {-13 07:09}, {-13 11:11}, {-13 12:26}, {-13 17:50}, {-13 21:44}),
    (2, {-12 06:59}, {-12 07:08}, {-12 11:24}, {-12 12:34}, {-12 17:49}, {-12 21:46}),
    (3, {-11 06:43}, {-11 07:16}, {-11 11:16}, {-11 12:17}, {-11 17:28}, {-11 21:35}),
    (4, {-10 06:55}, {-10 07:21}, {-10 11:27}, {-10 12:13}, {-10 17:25}, {-10 21:44}),
    (5, {-9 06:44}, {-9 07:45}, {-9 11:33}, {-9 12:06}, {-9 17:53}, {-9 21:45}),
    (6, {-8 06:56}, {-8 07:29}, {-8 11:42}, {-8 12:16}, {-8 17:26}, {-8 21:42}),
    (7, {-7 06:50}, {-7 07:22}, {-7 11:15}, {-7 12:36}, {-7 17:34}, {-7 21:35}),
    (8, {-6 06:44}, {-6 07:41}, {-6 11:55}, {-6 12:20}, {-6 17:47}, {-6 21:41}),
    (9, {-5 06:48}, {-5 07:32}, {-5 11:48}, {-5 12:19}, {-5 17:42}, {-5 21:49}),
    (10, {-4 06:40}, {-4 07:19}, {-4 11:29}, {-4 12:17}, {-4 17:17}, {-4 21:37}),
    (11, {-3 06:36}, {-3 07:34}, {-3 11:50}, {-3 12:18}, {-3 17:48}, {-3 21:52}),
    (12, {-2 06:55}, {-2 07:35}, {-2 11:54}, {-2 12:22}, {-2 17:24}, {-2 21:56}),
    (13, {-1 06:41}, {-1 07:09}, {-1 11:36}, {-1 12:13}, {-1 17:55}, {-1 21:55}),
    (14, {0 06:49}, {0 07:22}, {0 11:21}, {0 12:23}, null, null);

-- Most come for lunch and few at night, and only with a card that was in use at the time.
insert into POS_SALE_DETAIL (usedate, CardNo, UserID, UserName, DeptID, DeptName, Userkindid, Userkindname,
        eatery_id, eatery_name, machine_id, machine_name, repastid, repastname, amount)
    select served, c.cardno, c.userid, c.username, c.deptid, c.deptname, c.Userkindid, c.Userkindname,
        e.eatery_id, e.eatery_name, m.machine_id, m.machine_name, r.repastid, r.repastname, r.price
    from (select n, early as served, '01' as repastid, 4 as every, 0 as turn from sittings
        union all select n, breakfast, '01', 4, 1 from sittings
        union all select n, lunch, '02', 2, 0 from sittings
        union all select n, late_lunch, '02', 2, 1 from sittings
        union all select n, supper, '03', 3, 0 from sittings
        union all select n, night, '04', 11, 0 from sittings) s
    join IC_INFO_MAIN c on (c.id + n) % s.every = turn and (c.id * 3 + n * 2) % 7 > 0
    join BA_repasts r on r.repastid = s.repastid
    join BA_machine m on m.machine_id = case when c.deptid = '05' then '003' when c.id % 3 = 0 then '002' else '001' end
    join BA_eaterys e on e.eatery_id = m.eatery_id
    where (select OperStatus from IC_OperLog l where l.CardNo = c.cardno and l.OperDate < served order by l.id desc limit 1)
        in ('发卡', '补卡', '解锁挂失')
    order by served, c.id;

-- A holder's money follows him from card to card, so it is added up by holder.
create temporary view money as
    select UserID as holder, TradeDate as moved_at, case when Note in ('取款', '退余额') then -amount else amount end as gain
    from IC_INFO_DETAIL where Note not in ('退押金', '老卡转入值')
    union all select UserID, usedate, -amount from POS_SALE_DETAIL;
create temporary view balance_before as
    select d.id as movement, coalesce(sum(gain), 0) as balance
    from IC_INFO_DETAIL d left join money on holder = d.UserID and moved_at < d.TradeDate group by d.id;

update IC_INFO_DETAIL set amount = 300 - balance from balance_before where movement = id and Note = '总额充值';
update IC_INFO_DETAIL set amount = case Note when '无卡注销' then -balance else balance end
    from balance_before where movement = id and amount is null;
update IC_INFO_DETAIL set amount_now = case Note when '老卡转入值' then 0 else balance end
    from balance_before where movement = id;
update IC_INFO_MAIN as c set
    amount = case note when '新卡代替' then 0 else (select sum(gain) from money where holder = c.userid) end,
    usetimes = (select count(*) from POS_SALE_DETAIL s where s.UserID = c.userid and s.CardNo <= c.cardno);

drop view balance_before;
drop view money;
drop view card_story;
drop table sittings;
drop table story;
